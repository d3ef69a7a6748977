#pragma once
// Shared by the SDK core test programs: a fresh scene with the asset root, the SDK's static state
// reset around every case, and the ad manager the facade holds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/base/log.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene.h"
#include "sdk/core/KxSdk.h"
#include "sdk/core/KxUtils.h"

// The advertising library supplies the real manager; these programs link only the SDK core, so
// they supply a manager that records what the facade hands it.
class KxAdManager {
public:
    int initAdConfigCalls = 0;
    std::vector<std::string> videoResults;
};

namespace sdktest {

inline KxAdManagerHooks recordingAdManagerHooks() {
    return {[] { return std::make_shared<KxAdManager>(); },
            [](KxAdManager& manager) { ++manager.initAdConfigCalls; },
            [](KxAdManager& manager, const std::string& result) { manager.videoResults.push_back(result); }};
}

class SdkCoreTest : public ::testing::Test {
protected:
    SdkCoreTest() {
        KxSdk::reset();
        engine::addAnimationServices(scene);
        scene.resources().addRoot(std::string(ALTRIX_SOURCE_DIR) + "/assets");
    }
    ~SdkCoreTest() override { KxSdk::reset(); }

    // 0.25 s: exact in binary, and below the engine's longest frame.
    void frames(int count, float dt = 0.25f) {
        for (int i = 0; i < count; ++i) scene.frame(dt);
    }

    engine::LogCapture logs;
    engine::Scene scene;
};

}  // namespace sdktest
