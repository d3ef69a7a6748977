#pragma once
// The typed local configuration: one model per platform, created when that platform validates the
// configuration object, and the shared part.
#include <memory>

#include "sdk/core/KxJson.h"
#include "sdk/core/KxPlatformConfigs.h"

class KxCommonConfig {
public:
    std::unique_ptr<KxWechatConfig> wechatConfig;
    std::unique_ptr<KxOppoKyxConfig> oppoKyxConfig;
    std::unique_ptr<KxKwaiKyxConfig> kwaiKyxConfig;
    std::unique_ptr<KxDebugConfig> debugConfig;
    std::unique_ptr<KxNativeAndroidConfig> androidConfig;
    KxOtherConfig otherConfig;

    // Validates the configuration object for the running platform; false (after logging why) when
    // it is empty or a mini-game build misses a required key.
    bool init_local_config(const KxJson& data);
};
