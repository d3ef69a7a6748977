/*
 * Drives a scene with chosen frame lengths and counts the hooks that run, to pin down how game
 * time is cut into physics steps of 0.02 s. Each frame call gives one update, while the number of
 * physics steps follows from the clamped, scaled time that has added up. Each case and test builds
 * its own Scene, so no leftover time leaks from one into the next.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene.h"

using namespace engine;

namespace {
struct Counter : Component {
    int physics = 0, updates = 0;
    void onPhysicsStep() override { ++physics; }
    void onUpdate() override { ++updates; }
};
}  // namespace

TEST(FrameLoop, FixedStepCountFollowsGameTime) {
    struct Case {
        float delta;
        int frames;
        // Whole 0.02 s steps in the clamped time. Three 1 s frames count as 3 × 1/3 = 1 s, hence
        // 50 steps and not 3 × 16 = 48: the 0.0133 s left by each frame is carried on.
        int expectedSteps;
    };
    // Long frames are clamped to 1/3 s (16 steps and a remainder carried); short ones add up.
    const Case cases[] = {{1.0f / 60, 60, 50}, {0.02f, 10, 10}, {0.005f, 8, 2}, {1.0f, 1, 16}, {1.0f, 3, 50}};
    for (const auto& c : cases) {
        Scene scene;
        auto& counter = scene.createNode("n").addComponent<Counter>();
        for (int i = 0; i < c.frames; ++i) scene.frame(c.delta);
        EXPECT_EQ(counter.physics, c.expectedSteps) << "delta " << c.delta << " × " << c.frames;
        EXPECT_EQ(counter.updates, c.frames);
    }
}

TEST(FrameLoop, TimeScaleZeroStopsPhysicsButNotFrameHooks) {
    Scene scene;
    auto& counter = scene.createNode("n").addComponent<Counter>();
    scene.setTimeScale(0);
    for (int i = 0; i < 30; ++i) scene.frame(1.0f / 60);
    EXPECT_EQ(counter.physics, 0);
    EXPECT_EQ(counter.updates, 30);
    EXPECT_DOUBLE_EQ(scene.time().time, 0.0);
    EXPECT_NEAR(scene.time().unscaledTime, 0.5, 1e-6) << "the run clock keeps counting";
}

TEST(FrameLoop, DeltaTimeIsTheFixedStepInsidePhysicsHooks) {
    struct Probe : Component {
        // Starting at -1 makes a hook that never ran fail the checks below.
        float physicsDelta = -1, frameDelta = -1;
        void onPhysicsStep() override { physicsDelta = time().deltaTime; }
        void onUpdate() override { frameDelta = time().deltaTime; }
    };
    Scene scene;
    auto& p = scene.createNode("n").addComponent<Probe>();
    // 0.05 s holds two full steps, so the physics hook does run and the two deltas can differ
    // within one frame.
    scene.frame(0.05f);
    EXPECT_FLOAT_EQ(p.physicsDelta, 0.02f);
    EXPECT_FLOAT_EQ(p.frameDelta, 0.05f);
}
