/*
 * Picks the configuration model of the running platform, stores it in the matching member and
 * hands it the data; the platform tests run in order and the first match decides.
 */
#include "sdk/core/KxCommonConfig.h"

#include "sdk/core/KxUtils.h"
#include "sdk/core/PlatUtils.h"

bool KxCommonConfig::init_local_config(const KxJson& data) {
    if (data.is_null()) {
        KxUtils::showLog("本地配置为空，验证失败！", KxLogType::Error);
        return false;
    }
    // The model is stored before it checks the data, so it stays set even when the result is
    // false.
    if (PlatUtils::isWechat) {
        wechatConfig = std::make_unique<KxWechatConfig>();
        return wechatConfig->init_config(data);
    }
    if (PlatUtils::isOppoKyx) {
        oppoKyxConfig = std::make_unique<KxOppoKyxConfig>();
        return oppoKyxConfig->init_config(data);
    }
    if (PlatUtils::isKwaiKyx) {
        kwaiKyxConfig = std::make_unique<KxKwaiKyxConfig>();
        return kwaiKyxConfig->init_config(data);
    }
    // The model's own result is not passed on: here non-null data is enough for success.
    if (PlatUtils::isAndroid()) {
        androidConfig = std::make_unique<KxNativeAndroidConfig>();
        androidConfig->init_config(data);
        return true;
    }
    debugConfig = std::make_unique<KxDebugConfig>();
    return true;
}
