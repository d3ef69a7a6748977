#pragma once
// The Android tool: each operation is one static call into the native SDK class.
#include <string>

#include "sdk/core/KxTool.h"

class KxToolNativeAndroid : public KxTool {
public:
    // No native call: the native side starts itself, so the SDK is ready at once.
    void init(const KxJson& configJsonData) override;
    void jumpMoreGame() override;
    void jumpPravicy() override;
    void exitGame() override;
    void vibrate(VibrateType vibrateType) override;
    // The native side offers no device information: the callback is not called.
    void getDeviceInfo(const KxJson& jsonData, KxDeviceInfoCallBack callBack) override;
    void showKxRealNameAuthPanel() override;

    void ReportLevel(const std::string& levelStatus, int level);
    void sendEvent(const std::string& key);
};
