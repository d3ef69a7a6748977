// Sequences: placement of steps, callbacks and pauses in time, loops and kill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim_test_support.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"

namespace engine {
namespace {

using test::AnimScene;

// A timeline with every kind of step, advanced in frames of 1/8 s:
//   0      callback "a"
//   0-0.5  x to 1            0-0.25 scale to 2 (joined)
//   0.5-1  pause
//   1      callback "b"
//   1-1.5  y to 1
class SequenceTimeline : public ::testing::Test {
protected:
    // A power of two, so sums of frames are exact in binary: 8 frames make exactly 1 s. Steps and
    // callbacks due on a frame boundary therefore do not slip by one frame through rounding.
    static constexpr float kDt = 0.125f;

    // append places a step at the current end, while join starts it together with the step
    // appended before. The joined scale is shorter than the move, so the end stays at 0.5 s and
    // the pause begins there. Linear easing keeps the expected values simple fractions.
    Sequence build() {
        return tween::sequence()
            .appendCallback([this] { note("a"); })
            .append(tween::localMoveX(n, 1, 0.5f).setEase(Ease::Linear))
            .join(tween::scale(n, 2.0f, 0.25f).setEase(Ease::Linear))
            .appendInterval(0.5f)
            .appendCallback([this] { note("b"); })
            .append(tween::localMoveY(n, 1, 0.5f).setEase(Ease::Linear))
            .onLoop([this] { note("loop"); })
            .onComplete([this] { note("done"); });
    }
    void note(const std::string& what) {
        // Callbacks run during a frame, when frameCount still holds that frame's zero-based index.
        // Adding 1 gives frame k, the one that ends at k/8 s.
        events.push_back(what + "@" + std::to_string(s.scene.time().frameCount + 1));
    }
    void frames(int count) { s.frames(count, kDt); }

    AnimScene s;
    Node& n = s.node();
    std::vector<std::string> events;
};

TEST_F(SequenceTimeline, StepsCallbacksAndPausesHappenInOrderAndOnTime) {
    Sequence seq = build();
    frames(2);  // 0.25
    // The joined scale has used its whole 0.25 s, while the move beside it is half way through its
    // 0.5 s.
    EXPECT_FLOAT_EQ(n.localScale().x, 2);
    EXPECT_FLOAT_EQ(n.localPosition().x, 0.5f);
    frames(4);  // 0.75: in the pause
    EXPECT_FLOAT_EQ(n.localPosition().x, 1);
    EXPECT_FLOAT_EQ(n.localPosition().y, 0);
    frames(4);  // 1.25
    EXPECT_FLOAT_EQ(n.localPosition().y, 0.5f);
    EXPECT_TRUE(seq.isActive());
    frames(2);  // 1.5
    EXPECT_FLOAT_EQ(n.localPosition().y, 1);
    EXPECT_FALSE(seq.isActive());
    // Frame k ends at k/8 s: "b" is due at 1 s, the end at 1.5 s.
    const std::vector<std::string> expected = {"a@1", "b@8", "loop@12", "done@12"};
    EXPECT_EQ(events, expected);
}

TEST_F(SequenceTimeline, RestartLoopRewindsEveryStepAndRunsCallbacksAgain) {
    // The returned handle is dropped at once; the sequence plays on without it.
    build().setLoops(2);
    frames(13);  // 1.625: 1/8 s into the second loop
    // The 13th frame leaves 0.125 s of the new loop: x is 0.125 / 0.5 = 0.25 and the scale 1 +
    // 0.125 / 0.25 = 1.5. y was 1 at the end of the first loop and has to be back at 0 although
    // its step has not begun again.
    EXPECT_FLOAT_EQ(n.localPosition().x, 0.25f);
    EXPECT_FLOAT_EQ(n.localPosition().y, 0);
    EXPECT_FLOAT_EQ(n.localScale().x, 1.5f);
    frames(20);
    // The second loop begins exactly when frame 12 ends, yet its "a" belongs to frame 13, the
    // first to advance into that loop. "b" follows at 12 + 8 = 20, and completion comes once,
    // after the last loop callback.
    const std::vector<std::string> expected = {"a@1", "b@8", "loop@12", "a@13", "b@20", "loop@24", "done@24"};
    EXPECT_EQ(events, expected);
    EXPECT_FLOAT_EQ(n.localPosition().y, 1);
}

TEST_F(SequenceTimeline, YoyoLoopPlaysTheTimelineBackwards) {
    build().setLoops(2, LoopType::Yoyo);
    frames(14);  // 1.75: a quarter second back from the end
    // Running backwards, 1.75 s stands for 1.5 - 0.25 = 1.25 s on the timeline: half way through
    // the y move and after the end of the x move.
    EXPECT_FLOAT_EQ(n.localPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(n.localPosition().x, 1);
    frames(10);  // back at the start
    EXPECT_FLOAT_EQ(n.localPosition().x, 0);
    EXPECT_FLOAT_EQ(n.localPosition().y, 0);
    EXPECT_FLOAT_EQ(n.localScale().x, 1);
}

TEST_F(SequenceTimeline, KillStopsTheSequenceAndItsStepsWithoutCompleting) {
    Sequence seq = build();
    frames(3);
    seq.kill();
    frames(20);
    // Three frames are 0.375 s of the 0.5 s move, so x stays at 0.75 where the kill caught it.
    EXPECT_FLOAT_EQ(n.localPosition().x, 0.75f);
    EXPECT_FLOAT_EQ(n.localPosition().y, 0);
    const std::vector<std::string> expected = {"a@1"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(s.tweens().activeCount(), 0u);
}

TEST(Sequence, InfiniteRestartLoopShuttlesBetweenTwoPoints) {
    AnimScene s;
    Node& knife = s.node();
    const Vec3 start = {0, 0, 0}, end = {2, 0, 0};
    Sequence seq = tween::sequence()
                       .append(tween::localMove(knife, end, 1).setEase(Ease::Linear))
                       .append(tween::localMove(knife, start, 1).setEase(Ease::Linear))
                       .setLoops(-1);
    // One cycle is 2 s, or 8 frames: after 2 frames x is half way out, after 4 at the far point
    // and after 8 back at 0. Five rounds would expose an error that builds up from loop to loop.
    for (int cycle = 0; cycle < 5; ++cycle) {
        s.frames(2, 0.25f);
        EXPECT_NEAR(knife.localPosition().x, 1, 1e-4f) << cycle;
        s.frames(2, 0.25f);
        EXPECT_NEAR(knife.localPosition().x, 2, 1e-4f) << cycle;
        s.frames(4, 0.25f);
        EXPECT_NEAR(knife.localPosition().x, 0, 1e-4f) << cycle;
    }
    EXPECT_TRUE(seq.isActive());
}

TEST(Sequence, TweenMadeWhilePausedIsPlayedOnlyByTheSequenceItJoins) {
    AnimScene s;
    Node& n = s.node();
    s.scene.setTimeScale(0);
    Tween t = tween::localMoveX(n, 1, 1).setEase(Ease::Linear);
    s.frames(1);  // went through a tween pass without starting
    Sequence seq = tween::sequence().appendInterval(0.5f).append(t);
    s.scene.setTimeScale(1);
    s.frames(60);
    // After the 0.5 s pause the tween has had half of its 1 s. Had it also kept playing on its
    // own, x would have reached 1 by now.
    EXPECT_NEAR(n.localPosition().x, 0.5f, 1e-4f);
    EXPECT_TRUE(seq.isActive());
    seq.kill();
    s.frames(1);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(s.tweens().activeCount(), 0u);
}

TEST(Sequence, RefusesTweensThatAlreadyPlayedOrBelongElsewhere) {
    AnimScene s;
    Node& n = s.node();
    LogCapture log;
    Tween played = tween::localMoveX(n, 1, 1);
    s.frames(1);
    Tween shared = tween::localMoveY(n, 1, 1);
    Sequence first = tween::sequence().append(shared);
    // Both appends are refused: one tween has already been through a frame, the other belongs to
    // first. The checks below show that a refusal leaves the tween and its owning sequence
    // playing.
    tween::sequence().append(played).append(shared);
    EXPECT_TRUE(log.contains("sequence: only a tween that has not played yet"));
    s.frames(1);
    EXPECT_TRUE(played.isActive());
    EXPECT_TRUE(first.isActive());
}

}  // namespace
}  // namespace engine
