#pragma once
// The platform tool: the SDK's contact with the host platform for everything that is not an
// advert. The facade creates one at start-up (KxToolNativeAndroid on Android, KxToolDebug
// elsewhere) and keeps it for the process.
#include <functional>
#include <string>

#include "sdk/core/KxJson.h"

enum class VibrateType { Short = 1, Long = 2 };

using KxDeviceInfoCallBack = std::function<void(bool success, const std::string& text)>;

class KxTool {
public:
    virtual ~KxTool() = default;

    // Start-up of the platform side; ends with the facade's emitServerInit().
    virtual void init(const KxJson& configJsonData) = 0;
    virtual void jumpMoreGame() = 0;
    virtual void jumpPravicy() = 0;
    virtual void exitGame() = 0;
    // Short for VibrateType::Short; any other value vibrates long.
    virtual void vibrate(VibrateType vibrateType) = 0;
    virtual void getDeviceInfo(const KxJson& jsonData, KxDeviceInfoCallBack callBack) = 0;
    virtual void showKxRealNameAuthPanel() = 0;
};
