#pragma once
// Shared by the analytics tests: the development collector on a free port of 127.0.0.1 as the real
// peer, a scene with the engine's routines, HTTP client and stored settings in a temporary data
// folder, and the SDK launched on a chosen platform with the deployment's base URL pointing at the
// collector. The SDK's, the client's and the deployment's static state are reset around every case.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animation.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/net/http_service.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene.h"
#include "engine/storage/stored_settings.h"
#include "sdk/analytics/KxGameAnalytics.h"
#include "sdk/core/KxDeploymentSettings.h"
#include "sdk/core/KxSdk.h"
#include "sdk/core/KxUtils.h"
#include "tools/analytics-collector/collector_server.h"
#include "tools/native-sdk-standin/class_path.h"

namespace analyticstest {

using nlohmann::ordered_json;

// The wall clock every record of these tests is stamped with.
inline constexpr std::int64_t pinnedNowMs = 1'767'225'600'123;

// The member names of a JSON object, in order.
inline std::vector<std::string> keysOf(const ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

// The members every request of the desktop player carries, in order.
inline const std::vector<std::string>& desktopCommonMembers() {
    static const std::vector<std::string> members{"app_id", "sdk_version", "app_type", "country",
                                                  "uuid",   "uid",         "is_aes"};
    return members;
}

// The event's own members followed by the common ones.
inline std::vector<std::string> withCommonMembers(std::vector<std::string> own) {
    own.insert(own.end(), desktopCommonMembers().begin(), desktopCommonMembers().end());
    return own;
}

class AnalyticsTest : public ::testing::Test {
protected:
    AnalyticsTest() {
        if (const char* url = std::getenv("ALTRIX_ANALYTICS_URL")) savedUrl = url;
        ::unsetenv("ALTRIX_ANALYTICS_URL");
        resetStatics();
        std::filesystem::create_directories(folder);
        engine::clock::setSource([] { return pinnedNowMs; });
    }
    ~AnalyticsTest() override {
        resetStatics();
        // The client's kept-alive connections close with the scene; the collector then stops at once.
        scene.reset();
        if (collector) collector->stop();
        engine::clock::setSource({});
        std::filesystem::remove_all(folder);
        if (savedUrl) ::setenv("ALTRIX_ANALYTICS_URL", savedUrl->c_str(), 1);
    }

    static void resetStatics() {
        KxSdk::reset();
        KxGameAnalytics::reset();
        KxDeploymentSettings::reset();
    }

    // The collector, serving the given app data (a JSON object) with every login when not empty.
    void startCollector(const std::string& appData = "") {
        tools::collector::CollectorOptions options;
        options.database = folder / "collector.db";
        if (!appData.empty()) {
            options.appDataFile = folder / "app_data.json";
            std::ofstream(options.appDataFile) << appData;
        }
        collector = std::make_unique<tools::collector::AnalyticsCollector>(options);
        std::string error;
        ASSERT_TRUE(collector->start("127.0.0.1", 0, error)) << error;
    }

    // Installs and launches the SDK as the runtime does; baseUrl defaults to the collector's.
    void launch(engine::Platform platform, const std::string& configFile = "",
                std::optional<std::string> baseUrl = std::nullopt) {
        engine::addAnimationServices(*scene);
        scene->addService<engine::Http>();
        scene->addService<engine::StoredSettings>(folder / "settings.db");
        scene->resources().addRoot(std::string(ALTRIX_SOURCE_DIR) + "/assets");
        ASSERT_TRUE(KxSdk::install(*scene, {platform, configFile, tools::nativeSdkStandInClassPath()}))
            << logs.text();
        KxGameAnalytics::install();
        const std::string url = baseUrl.value_or(collector ? collector->baseUrl() : "");
        std::ofstream(folder / "deployment.json", std::ios::trunc)
            << ordered_json{{"analytics_url", url}}.dump();
        KxDeploymentSettings::load(folder);
        // Information lines print outside the editor too, so the tests read them.
        KxUtils::directShowLog = true;
        KxSdk::addFacadeNodes(*scene);
        KxUtils::LaunchAdCompent();
    }

    // Runs frames of dt game seconds until pred holds, for at most ten seconds of real time.
    bool frameUntil(const std::function<bool()>& pred, float dt = 1.0f / 60) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            scene->frame(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Runs frames for a while of real time: long enough for a request on 127.0.0.1 to arrive.
    void settle(std::chrono::milliseconds wait = std::chrono::milliseconds(300), float dt = 1.0f / 60) {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < until) {
            scene->frame(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // The "data" objects the collector stored for one endpoint, oldest first.
    std::vector<ordered_json> received(const std::string& endpoint) {
        std::vector<ordered_json> bodies;
        for (const auto& request : collector->requests()) {
            if (request.endpoint == endpoint) bodies.push_back(ordered_json::parse(request.data));
        }
        return bodies;
    }

    // How many times a fragment occurs in the captured log.
    std::size_t logCount(const std::string& fragment) const {
        std::size_t count = 0;
        for (auto at = logs.text().find(fragment); at != std::string::npos;
             at = logs.text().find(fragment, at + 1))
            ++count;
        return count;
    }

    bool receivedCount(const std::string& endpoint, std::size_t count) {
        return frameUntil([&] { return received(endpoint).size() >= count; });
    }

    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("kx-analytics-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::LogCapture logs;
    std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
    std::unique_ptr<tools::collector::AnalyticsCollector> collector;
    std::optional<std::string> savedUrl;
};

}  // namespace analyticstest
