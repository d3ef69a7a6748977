// Any bytes as the SDK's local configuration document on the desktop player: read from its file
// as the SDK reads the run's --config, its section validated by every platform's model, then
// looked up the way the game and the SDK look it up, the advert placements included.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "sdk/ads/KxAdLocationConfigs.h"
#include "sdk/ads/KxAdManager.h"
#include "sdk/core/KxSdk.h"
#include "sdk/core/KxUtils.h"

namespace {

const std::filesystem::path& documentFile() {
    static const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                              ("altrix-fuzz-config-" + std::to_string(::getpid()) + ".json");
    return file;
}

void lookUpEverything() {
    for (const char* key : {"Unlocklevel", "StartLevel", "isInterstitial_GameOverUIPanel", "auto_video_type",
                            "auto_video_show_type", "ad_location_configs"})
        (void)KxUtils::getConfigStrValue(key, "");
    for (const char* key : {"banner_refresh_time", "auto_video_interval", "interval_time_show_cp",
                            "kx_game_real_name", "move_btn_banner_max_count", "native_icon_refresh_time"})
        (void)KxUtils::getConfigIntValue(key, 0);
    for (const char* key : {"first_show_ad_time", "interstitial_delay_show_time",
                            "interstitial_show_interval_time", "move_btn_banner_delay_time"})
        (void)KxUtils::getConfigFloatValue(key, 0);
    (void)KxUtils::getConfigBooleanValue("show_log_to_console", false);
    (void)KxUtils::getConfigJsonArryValue("company");
    (void)KxReadAdLocationConfigs(KxUtils::getConfigJsonArryValue("ad_location_configs"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::setConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(documentFile(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::Scene scene;
    KxSdk::reset();
    KxSdk::install(scene, {engine::Platform::Desktop, documentFile().string()});
    KxUtils facade;
    KxUtils::configJsonData = facade.loadConfig();
    KxUtils::config = std::make_unique<KxCommonConfig>();
    if (!KxUtils::configJsonData.is_null()) {
        (void)KxUtils::config->init_local_config(KxUtils::configJsonData);
        (void)KxWechatConfig().init_config(KxUtils::configJsonData);
        (void)KxOppoKyxConfig().init_config(KxUtils::configJsonData);
        (void)KxKwaiKyxConfig().init_config(KxUtils::configJsonData);
        KxNativeAndroidConfig().init_config(KxUtils::configJsonData);
        (void)KxDebugConfig().init_config(KxUtils::configJsonData);
    }
    lookUpEverything();
    // The advert library reads its policy from the same document when the SDK gets ready.
    KxAdManager manager;
    manager.init();
    manager.initAdConfig();
    KxSdk::reset();
    return 0;
}
