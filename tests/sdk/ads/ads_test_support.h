#pragma once
// Shared by the advertising test programs: a scene with input, UI, timers and the asset roots, the
// SDK's static state reset around every case, a wall clock the test moves (it also runs on with
// the scene's clock, as in headless runs), and a configuration document in a temporary file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/anim/animation.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/scene/registry.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/register.h"
#include "engine/ui/ui_system.h"
#include "sdk/ads/KxAdManager.h"
#include "sdk/ads/KxAds.h"
#include "sdk/analytics/KxGameAnalytics.h"
#include "sdk/core/KxSdk.h"
#include "sdk/core/KxToolDebug.h"
#include "sdk/core/KxUtils.h"

namespace adstest {

inline void resetSdk() {
    KxSdk::reset();
    KxAds::reset();
    KxGameAnalytics::reset();
}

// How often a fragment occurs in a text.
inline int occurrences(std::string_view text, std::string_view fragment) {
    int n = 0;
    for (auto at = text.find(fragment); at != std::string_view::npos;
         at = text.find(fragment, at + fragment.size()))
        ++n;
    return n;
}

class AdsTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kEpochMs = 1'700'000'000'000;

    AdsTest() : input(scene.addService<engine::Input>()), ui(scene.addService<engine::ui::UiSystem>(scene)) {
        resetSdk();
        engine::addAnimationServices(scene);
        scene.resources().addRoot(std::string(ALTRIX_SOURCE_DIR) + "/assets");
        scene.resources().addRoot(std::string(ALTRIX_BINARY_DIR) + "/assets");
        engine::ui::registerUiComponents(engine::ComponentRegistry::shared());
        input.setScreenSize({1080, 1920});
        engine::Node& canvas = scene.createNode("UIPanel");
        canvas.addComponent<engine::ui::Canvas>();
        uiPanel = canvas;
        engine::clock::setSource([this] {
            return kEpochMs + wallOffsetMs + static_cast<std::int64_t>(scene.time().unscaledTime * 1000.0);
        });
    }
    ~AdsTest() override {
        resetSdk();
        engine::clock::setSource({});
        for (const auto& file : files) std::filesystem::remove(file);
    }

    // The configuration document with the editor's section "test" (and Android's object when it is
    // the native configuration).
    std::string documentFile(const std::string& text) {
        const auto file =
            std::filesystem::temp_directory_path() /
            ("kx-ads-" + std::to_string(::getpid()) + "-" + std::to_string(files.size()) + ".json");
        std::ofstream(file) << text;
        files.push_back(file);
        return file.string();
    }

    // Launches the SDK in the editor with this "test" section; the analytics login answers at once.
    void launchEditor(const std::string& section, engine::Platform platform = engine::Platform::Editor) {
        KxSdk::install(scene, {platform, documentFile(R"({"other": {"rb_app_id": "rb_test"}, "test": )" +
                                                      section + "}")});
        KxAds::install();
        KxToolDebug::setLogin([](KxToolDebug::LoginCallBack callBack) { callBack(true, ""); });
        KxSdk::addFacadeNodes(scene);
        KxUtils::LaunchAdCompent();
        ASSERT_TRUE(KxUtils::commonIsInit) << logs.text();
        ASSERT_TRUE(KxUtils::adManager) << logs.text();
    }

    KxAdManager& manager() { return *KxUtils::adManager; }

    void frames(int count, float dt = 0.25f) {
        for (int i = 0; i < count; ++i) scene.frame(dt);
    }
    // Moves the wall clock without game time passing (the app was in the background, say).
    void advanceWallClock(std::int64_t ms) { wallOffsetMs += ms; }

    engine::Scene scene;
    engine::Input& input;
    engine::ui::UiSystem& ui;
    engine::NodeRef uiPanel;
    engine::LogCapture logs;
    std::int64_t wallOffsetMs = 0;
    std::vector<std::filesystem::path> files;
};

}  // namespace adstest
