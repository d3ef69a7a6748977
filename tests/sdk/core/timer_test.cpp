// Timers advance on scaled frame time, fire at most once per frame and carry the remainder.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "sdk/core/KxTimer.h"
#include "tests/sdk/core/sdk_test_support.h"

namespace {

// Durations below are counted in the base fixture's frames of 0.25 s, so four frames make one
// second.
class Timers : public sdktest::SdkCoreTest {
protected:
    int fired = 0;
    // Captures the fixture, so copies of this function held by several timers all raise the same
    // counter.
    std::function<void()> count = [this] { ++fired; };
};

// Timeouts and intervals draw tags from one sequence. It starts at 1001 here because the base
// constructor resets the SDK before each test.
TEST_F(Timers, TagsStartAt1001AndFollowEachOther) {
    EXPECT_EQ(KxTimer::SetTimeout(1, count), 1001);
    EXPECT_EQ(KxTimer::SetInterval(1, count, -1), 1002);
    EXPECT_EQ(KxTimer::SetTimeout(1, count), 1003);
}

TEST_F(Timers, ATimeoutFiresOnceInTheFirstFrameWithEnoughTimeAndIsGone) {
    const auto tag = KxTimer::SetTimeout(3, count);
    // Eleven frames give 2.75 s, and the twelfth reaches exactly 3 s, which is enough to fire.
    frames(11);
    EXPECT_EQ(fired, 0) << "2.75 s so far";
    ASSERT_NE(KxTimer::GetTimer(tag), nullptr);
    frames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(KxTimer::GetTimer(tag), nullptr);
    frames(40);
    EXPECT_EQ(fired, 1);
}

TEST_F(Timers, EveryFrameCountsOnceWhetherTheTimerNodeStartsInAPhysicsStepOrNot) {
    // 1/128 s frames: the first frame runs no physics step, so the timer node starts in the
    // frame's own start pass; 0.25 s frames start it in a physics step.
    for (const float dt : {1.0f / 128, 0.25f}) {
        // A reset and a new scene for each frame length make the timer node start afresh;
        // otherwise the second round would reuse a node already running.
        KxSdk::reset();
        engine::Scene own;
        engine::addAnimationServices(own);
        int runs = 0;
        KxTimer::SetTimeout(0.5f, [&] { ++runs; });
        // Gives 64 frames for 1/128 s and 2 for 0.25 s. Both divisions are exact, so the cast
        // drops nothing.
        const int needed = static_cast<int>(0.5f / dt);
        for (int i = 0; i < needed - 1; ++i) own.frame(dt);
        EXPECT_EQ(runs, 0) << dt;
        own.frame(dt);
        EXPECT_EQ(runs, 1) << dt;
    }
}

TEST_F(Timers, AnIntervalWithTimesTwoFiresTwice) {
    KxTimer::SetInterval(1, count, 2);
    frames(4);
    EXPECT_EQ(fired, 1);
    frames(4);
    EXPECT_EQ(fired, 2);
    frames(20);
    EXPECT_EQ(fired, 2);
}

TEST_F(Timers, AnEndlessIntervalRunsUntilCleared) {
    const auto tag = KxTimer::SetInterval(10, count, -1);
    // 35 s reach the marks at 10, 20 and 30 s. The 20 s after ClearTimer would have passed those
    // at 40 and 50 s.
    frames(4 * 35);
    EXPECT_EQ(fired, 3);
    KxTimer::ClearTimer(tag);
    frames(4 * 20);
    EXPECT_EQ(fired, 3);
}

TEST_F(Timers, AFrameLongerThanThePeriodFiresOnceThenAgainInTheNextFrame) {
    const auto tag = KxTimer::SetInterval(0.1f, count, -1);
    frames(1);
    EXPECT_EQ(fired, 1);
    // The frame holds two whole periods but fires one: 0.25 - 0.1 leaves 0.15, already enough for
    // the next frame to fire again.
    EXPECT_NEAR(KxTimer::GetTimer(tag)->tm, 0.15f, 1e-6f) << "the remainder carries over";
    frames(1);
    EXPECT_EQ(fired, 2);
}

TEST_F(Timers, CallerLateTwiceBeforeFiringSchedulesOnce) {
    // Two std::function objects cannot be compared, so the shared pointer is what gives both calls
    // the same identity.
    const auto late = std::make_shared<const std::function<void()>>(count);
    KxTimer::CallerLate(1, late);
    KxTimer::CallerLate(1, late);
    frames(8);
    EXPECT_EQ(fired, 1);
    KxTimer::CallerLate(1, late);
    frames(4);
    EXPECT_EQ(fired, 2) << "once fired, the same callback can be scheduled again";
}

TEST_F(Timers, TimeScaleZeroAndApplicationPauseFreezeEveryTimer) {
    const auto tag = KxTimer::SetInterval(1, count, -1);
    frames(2);
    scene.setTimeScale(0);
    frames(40);
    EXPECT_EQ(fired, 0);
    scene.setTimeScale(1);
    scene.applicationPause(true);
    frames(40);
    EXPECT_EQ(fired, 0);
    EXPECT_FLOAT_EQ(KxTimer::GetTimer(tag)->tm, 0.5f);
    scene.applicationPause(false);
    scene.applicationPause(false);
    frames(2);
    EXPECT_EQ(fired, 1) << "one frame routine after resuming, even when resumed twice";
    // This catches a second frame routine, which the count alone would miss: advancing twice per
    // frame, the timer would fire once at 1 s and then stand at 0.5.
    EXPECT_FLOAT_EQ(KxTimer::GetTimer(tag)->tm, 0.0f);
}

TEST_F(Timers, TheTimerNodeIsCreatedOnceAndSurvivesSceneChanges) {
    KxTimer::SetTimeout(1, count);
    KxTimer::SetTimeout(1, count);
    frames(1);
    engine::Node* timerNode = scene.find("TimerNode");
    ASSERT_NE(timerNode, nullptr);
    EXPECT_EQ(scene.root().childCount(), 1u);
    EXPECT_TRUE(timerNode->keepAcrossScenes());
    scene.clear();
    frames(4);
    EXPECT_EQ(fired, 2);
}

TEST_F(Timers, CallbacksMayAddAndClearTimers) {
    std::vector<std::string> order;
    // Captured by reference because the tag is known only once SetInterval has returned, while the
    // callback needs it later to clear its own timer.
    std::int32_t repeating = 0;
    repeating = KxTimer::SetInterval(
        0.25f,
        [&] {
            order.push_back("repeating");
            KxTimer::ClearTimer(repeating);
            KxTimer::SetTimeout(0.25f, [&] { order.push_back("added"); });
        },
        -1);
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"repeating", "added"}))
        << "a timer added in the walk is visited in it";
    // A second of further frames shows that the interval really cleared itself and that the added
    // timeout was used up.
    frames(4);
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(Timers, ClearingAnUnknownTagRemovesNothing) {
    const auto tag = KxTimer::SetInterval(1, count, -1);
    KxTimer::ClearTimer(tag + 50);
    EXPECT_NE(KxTimer::GetTimer(tag), nullptr);
    KxTimer::ClearTimers();
    EXPECT_EQ(KxTimer::GetTimer(tag), nullptr);
}

}  // namespace
