/*
 * Fills the per-platform configuration models from one JSON object. The mini-game models first
 * check that their required keys are present and copy values after that, so a failed check leaves
 * the model as it was. The native Android model copies whatever is there and accepts the rest as
 * missing.
 */
#include "sdk/core/KxPlatformConfigs.h"

#include <initializer_list>
#include <utility>

#include "engine/base/log.h"
#include "sdk/core/PlatUtils.h"

namespace {

// A value that is not an object counts as having no keys, so the at() calls behind this test find
// their key.
bool hasKey(const KxJson& data, const char* key) {
    return data.is_object() && data.contains(key);
}

// Checks the keys in order and stops at the first missing one with its engine error line: these
// lines bypass the SDK's log gate, so a broken configuration is visible on a device too.
bool requireKeys(const KxJson& data, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (!hasKey(data, key)) {
            engine::log::error(std::string("本地配置数据不包含‘") + key + "’字段，联系运营获取并配置");
            return false;
        }
    }
    return true;
}

// A missing key leaves the field alone, so version stays "1.0.0"; a key that holds null replaces
// it with the empty text.
void readText(const KxJson& data, const char* key, std::string& field) {
    if (hasKey(data, key)) field = KxTextOf(data.at(key));
}

void readJson(const KxJson& data, const char* key, KxJson& field) {
    if (hasKey(data, key)) field = data.at(key);
}

// WeChat and Oppo check the same five keys.
bool initFullMiniGameConfig(KxMiniGameConfig& config, const KxJson& data) {
    // Only presence is checked: a key with a null or empty value passes.
    if (!requireKeys(data,
                     {"app_id", "banner_configs", "version", "reward_video_pos_id", "interstitial_configs"}))
        return false;
    readText(data, "app_id", config.appId);
    readJson(data, "banner_configs", config.bannerAdConfigs);
    readText(data, "version", config.version);
    readText(data, "reward_video_pos_id", config.reward_video_pos_id);
    readJson(data, "interstitial_configs", config.intersitialAdConfigs);
    return true;
}

}  // namespace

bool KxWechatConfig::init_config(const KxJson& data) {
    return initFullMiniGameConfig(*this, data);
}

bool KxOppoKyxConfig::init_config(const KxJson& data) {
    return initFullMiniGameConfig(*this, data);
}

bool KxKwaiKyxConfig::init_config(const KxJson& data) {
    if (!requireKeys(data, {"version", "reward_video_pos_id"})) return false;
    readText(data, "version", version);
    readText(data, "reward_video_pos_id", reward_video_pos_id);
    return true;
}

bool KxNativeAndroidConfig::init_config(const KxJson& data) {
    readText(data, "app_id", appId);
    readText(data, "version", version);
    if (hasKey(data, "channel")) {
        channel = KxTextOf(data.at("channel"));
        // Written only when the key is present; otherwise the shared channel keeps its earlier
        // value.
        PlatUtils::native_channel = channel;
    }
    return true;
}

// Reads nothing, so the fields keep their defaults.
bool KxDebugConfig::init_config(const KxJson&) {
    return true;
}
