#pragma once
// The tool of the editor and of every other non-Android platform: log lines instead of native
// pages, and readiness after the analytics login.
#include <functional>
#include <string>

#include "sdk/core/KxTool.h"

class KxToolDebug : public KxTool {
public:
    // The analytics login: runs its callback with the outcome (the analytics client binds it; it
    // lives in the library above this one).
    using LoginCallBack = std::function<void(bool success, const std::string& text)>;
    using Login = std::function<void(LoginCallBack callBackFunc)>;
    static void setLogin(Login login);

    // Runs the login and emits server init when it answers, whatever the outcome.
    void init(const KxJson& configJsonData) override;
    void jumpMoreGame() override;
    void jumpPravicy() override;
    void exitGame() override;
    void vibrate(VibrateType vibrateType) override;
    void getDeviceInfo(const KxJson& jsonData, KxDeviceInfoCallBack callBack) override;
    void showKxRealNameAuthPanel() override;

    void ReportLevel(const std::string& levelStatus, int level);
    void sendEvent(const std::string& key);

private:
    static Login login_;
};
