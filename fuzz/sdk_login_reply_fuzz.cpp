// Any bytes as the analytics server's reply to the login: the reply is accepted or refused, its uid
// stored (in a real settings store) and its configuration taken as the SDK's, then looked up.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/storage/stored_settings.h"
#include "sdk/analytics/KxGameAnalytics.h"
#include "sdk/core/KxUtils.h"

namespace {

engine::Scene& scene() {
    static engine::Scene* running = [] {
        auto* s = new engine::Scene;
        const auto folder =
            std::filesystem::temp_directory_path() / ("altrix-fuzz-login-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        s->addService<engine::StoredSettings>(folder / "settings.db");
        return s;
    }();
    return *running;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::setConsole(false);
    (void)scene();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    KxUtils::configJsonData = nullptr;
    if (KxGameAnalytics::loginReplied(reply)) {
        (void)KxUtils::getConfigStrValue("Unlocklevel", "10");
        (void)KxUtils::getConfigIntValue("banner_refresh_time", 30);
        (void)KxUtils::getConfigFloatValue("first_show_ad_time", 0);
        (void)KxUtils::getConfigJsonArryValue("ad_location_configs");
    }
    return 0;
}
