#pragma once
// The typed models of the configuration object, one per platform. Each init_config fills its model
// from the configuration object; the mini-game models also validate it. An empty text stands for a
// value that the configuration never gave.
#include <string>

#include "sdk/core/KxJson.h"

// The fields shared by the WeChat, Oppo and Kwai mini-game builds.
struct KxMiniGameConfig {
    std::string appId;
    std::string version = "1.0.0";
    std::string reward_video_pos_id = "";
    KxJson bannerAdConfigs;
    KxJson intersitialAdConfigs;
};

struct KxWechatConfig : KxMiniGameConfig {
    // Requires "app_id", "banner_configs", "version", "reward_video_pos_id", "interstitial_configs",
    // in that order; the first one missing is reported and fails the validation.
    bool init_config(const KxJson& data);
};

struct KxOppoKyxConfig : KxMiniGameConfig {
    // The same keys and order as the WeChat build.
    bool init_config(const KxJson& data);
};

struct KxKwaiKyxConfig : KxMiniGameConfig {
    // Requires "version" and "reward_video_pos_id" only.
    bool init_config(const KxJson& data);
};

struct KxNativeAndroidConfig {
    std::string appId;
    std::string version = "1.0.0";
    std::string channel;

    // Copies "app_id", "version" and "channel" when present ("channel" also into
    // PlatUtils::native_channel); every configuration object is valid.
    bool init_config(const KxJson& data);
};

struct KxDebugConfig {
    std::string appId;
    std::string version = "1.0.0";

    bool init_config(const KxJson& data);
};

struct KxOtherConfig {
    std::string rb_app_id = "";
};
