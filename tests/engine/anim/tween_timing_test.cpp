// When tweens read their start values, how they loop, and how they end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim_test_support.h"
#include "engine/scene/node.h"

namespace engine {
namespace {

using test::AnimScene;

TEST(TweenStart, StartValuesAreReadAtTheFirstUpdateNotAtCreation) {
    AnimScene s;
    Node& n = s.node();
    tween::localMoveX(n, 10, 1).setEase(Ease::Linear);
    tween::localMoveX(n, 20, 1).setEase(Ease::Linear);
    // Moved after both tweens were made: the first one starts from here.
    n.setLocalPosition({5, 0, 0});
    const float dt = 0.25f;
    s.frames(1, dt);
    // 5 + 5 * 0.25 = 6.25. The second tween starts from there and reaches 6.25 + 13.75 * 0.25 =
    // 9.6875. Had both read their start at creation, x would have been 0 for each.
    const float first = 5 + (10 - 5) * dt;
    // The second began in the same pass, after the first had written its value.
    const float second = first + (20 - first) * dt;
    EXPECT_FLOAT_EQ(n.localPosition().x, second);
}

TEST(TweenStart, SequenceStepReadsItsStartWhenTheStepBegins) {
    AnimScene s;
    Node& n = s.node();
    tween::sequence()
        .append(tween::localMoveX(n, 1, 0.5f).setEase(Ease::Linear))
        .append(tween::localMoveY(n, 4, 0.5f).setEase(Ease::Linear));
    s.frames(1, 0.25f);
    n.setLocalPosition({n.localPosition().x, 2, 0});  // y changes while the first step runs
    s.frames(2, 0.25f);                               // second step begins at 0.5 and is half way at 0.75
    EXPECT_FLOAT_EQ(n.localPosition().x, 1);
    // The step begins with y at 2 and is half way to 4, which gives 3. A start value of 0 taken at
    // creation would give 2.
    EXPECT_FLOAT_EQ(n.localPosition().y, 3);
}

TEST(TweenLoops, RestartAndYoyoOverSeveralPeriods) {
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        // A sample on a loop boundary shows the end of the loop just finished: 10 at 1 s even for
        // Restart, with 2.5 one frame later. The extra last sample checks that the value holds
        // after completion.
        std::vector<float> samples;  // x after each 0.25 s frame; 0 -> 10 in 1 s, linear
        // The last loop counts too, so this equals the number of loops.
        int loopCallbacks;
    };
    const Case cases[] = {
        {"restart x3",
         LoopType::Restart,
         3,
         {2.5f, 5, 7.5f, 10, 2.5f, 5, 7.5f, 10, 2.5f, 5, 7.5f, 10, 10},
         3},
        {"yoyo x3", LoopType::Yoyo, 3, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10, 10}, 3},
        {"yoyo x2 ends at start", LoopType::Yoyo, 2, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimScene s;
        Node& n = s.node();
        int loops = 0, completions = 0;
        Tween t = tween::localMoveX(n, 10, 1)
                      .setEase(Ease::Linear)
                      .setLoops(c.loops, c.type)
                      .onLoop([&] { ++loops; })
                      .onComplete([&] { ++completions; });
        for (size_t i = 0; i < c.samples.size(); ++i) {
            s.frames(1, 0.25f);
            EXPECT_NEAR(n.localPosition().x, c.samples[i], 1e-4f) << "after frame " << i + 1;
        }
        EXPECT_EQ(loops, c.loopCallbacks);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(t.isActive());
    }
}

TEST(TweenLoops, InfiniteYoyoKeepsSwingingWithoutCompleting) {
    AnimScene s;
    Node& n = s.node();
    bool completed = false;
    Tween t = tween::localMoveY(n, 6, 1).setEase(Ease::Linear).setLoops(-1, LoopType::Yoyo).onComplete([&] {
        completed = true;
    });
    s.frames(45, 0.25f);  // 11.25 s: the twelfth loop, on its way back
    // Eleven full loops leave 0.25 s of the twelfth, which runs from 6 back to 0: 6 * 0.75 = 4.5.
    EXPECT_NEAR(n.localPosition().y, 4.5f, 1e-3f);
    EXPECT_TRUE(t.isActive());
    EXPECT_FALSE(completed);
}

TEST(TweenCallbacks, UpdateLoopAndCompleteRunInOrder) {
    AnimScene s;
    Node& n = s.node();
    std::vector<std::string> events;
    tween::localMoveX(n, 1, 0.5f)
        .setLoops(2)
        .onUpdate([&] { events.push_back("update"); })
        .onLoop([&] { events.push_back("loop"); })
        .onComplete([&] { events.push_back("complete"); });
    s.frames(4, 0.25f);
    // A loop lasts two frames. By frame, this reads: update; update, loop; update; update, loop,
    // complete. The value is written and reported before the loop that it closes.
    const std::vector<std::string> expected = {"update", "update", "loop",    "update",
                                               "update", "loop",   "complete"};
    EXPECT_EQ(events, expected);
}

TEST(TweenKill, StopsWhereItIsWithoutCompleting) {
    AnimScene s;
    Node& n = s.node();
    int updates = 0;
    bool completed = false;
    Tween t = tween::localMoveX(n, 10, 1).setEase(Ease::Linear).onUpdate([&] { ++updates; }).onComplete([&] {
        completed = true;
    });
    s.frames(2, 0.25f);
    t.kill();
    EXPECT_FALSE(t.isActive());
    s.frames(8, 0.25f);
    // Two frames of 0.25 s brought x half way to 10. The eight frames after the kill would have
    // been enough to finish the move.
    EXPECT_FLOAT_EQ(n.localPosition().x, 5);
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(completed);
    EXPECT_EQ(s.tweens().activeCount(), 0u);
}

TEST(TweenKill, StaleHandleDoesNotReachTheTweenThatReusesItsSlot) {
    AnimScene s;
    Node& n = s.node();
    Tween old = tween::localMoveX(n, 1, 0.25f);
    s.frames(2, 0.25f);  // completed; its slot is free again
    Tween fresh = tween::localMoveY(n, 1, 1);
    // The handle has to know which tween it was made for and not just the slot, or this call would
    // end the new tween.
    old.kill();
    EXPECT_FALSE(old.isActive());
    EXPECT_TRUE(fresh.isActive());
    s.frames(1, 0.25f);
    // No easing was set, so the test asks just for movement and leaves the exact value to the
    // default curve.
    EXPECT_GT(n.localPosition().y, 0);
}

TEST(TweenKill, KillFromItsOwnCallbackEndsAtOnce) {
    AnimScene s;
    Node& n = s.node();
    int updates = 0;
    bool completed = false;
    // Declared before the tween is made so that the callback can capture it by reference. The
    // callback first runs in a frame, after the assignment below has filled it in.
    Tween t;
    t = tween::localMoveX(n, 1, 1).setLoops(-1).onUpdate([&] {
        // Kills the tween while it is being updated. It loops without end, so a completion could
        // come only from the kill itself, and the count staying at 3 shows that no later frame
        // reaches it.
        if (++updates == 3) t.kill();
    });
    t.onComplete([&] { completed = true; });
    s.frames(10, 0.1f);
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(completed);
}

TEST(TweenUpdateMode, PhysicsTweensAdvanceOnlyOnPhysicsSteps) {
    AnimScene s;
    Node& stepped = s.node("stepped");
    Node& framed = s.node("framed");
    tween::localMoveX(stepped, 1, 1).setEase(Ease::Linear).setUpdate(UpdateMode::Physics);
    tween::localMoveX(framed, 1, 1).setEase(Ease::Linear);
    // Frames of 0.01 s: a fixed step of 0.02 s runs every other frame.
    for (int i = 0; i < 10; ++i) {
        const int64_t stepsBefore = s.scene.time().physicsStepCount;
        const float before = stepped.localPosition().x;
        s.frames(1, 0.01f);
        const bool stepped_ = s.scene.time().physicsStepCount != stepsBefore;
        // Checked frame by frame in both directions: the node moves if a physics step ran and
        // stays exactly where it was if none did. Totals alone would not show movement in the
        // wrong frame.
        EXPECT_EQ(stepped.localPosition().x != before, stepped_) << "frame " << i;
    }
    EXPECT_NEAR(stepped.localPosition().x, 0.1f, 1e-5f);  // 5 steps of 0.02 s
    EXPECT_NEAR(framed.localPosition().x, 0.1f, 1e-5f);
}

TEST(TweenUpdateMode, TimeScaleZeroFreezesFrameTweens) {
    AnimScene s;
    Node& n = s.node();
    int updates = 0;
    tween::localMoveX(n, 1, 1).setEase(Ease::Linear).onUpdate([&] { ++updates; });
    s.frames(1, 0.25f);
    s.scene.setTimeScale(0);
    s.frames(20, 0.25f);
    EXPECT_FLOAT_EQ(n.localPosition().x, 0.25f);
    // A frozen frame does not count as an update with zero time: the callback stays silent for all
    // 20 of them.
    EXPECT_EQ(updates, 1);
    s.scene.setTimeScale(1);
    s.frames(1, 0.25f);
    EXPECT_FLOAT_EQ(n.localPosition().x, 0.5f);
}

TEST(TweenTargetLife, DestroyedTargetDropsItsTweensSilently) {
    AnimScene s;
    Node& n = s.node();
    Node& other = s.node("other");
    int updates = 0, completions = 0;
    Tween onNode = tween::localMoveX(n, 1, 1).onUpdate([&] { ++updates; }).onComplete([&] { ++completions; });
    Sequence seq = tween::sequence()
                       .append(tween::localMoveY(other, 1, 1))
                       .append(tween::scale(n, 2.0f, 1))
                       .onComplete([&] { ++completions; });
    float alpha = 1;
    // The getter and setter do not touch the node; it is passed in to bound the tween's life, so
    // this tween has to go with it as well.
    Tween fade = tween::fade(
        n, [&] { return alpha; }, [&](float a) { alpha = a; }, 0, 1);
    s.frames(1, 0.25f);
    n.destroy();
    s.frames(1, 0.25f);  // still there until the end of this frame: its tweens still run
    EXPECT_EQ(updates, 2);
    s.frames(10, 0.25f);
    EXPECT_EQ(updates, 2);
    // Half a second was still to play, and the ten frames cover 2.5 s, so a tween that was left
    // alive would have completed by now.
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(onNode.isActive());
    EXPECT_FALSE(seq.isActive());
    EXPECT_FALSE(fade.isActive());
    EXPECT_EQ(s.tweens().activeCount(), 0u);
}

TEST(TweenRotation, TwoTweensOnOneRotationBothApplyAndTheLaterWins) {
    AnimScene s;
    Node& n = s.node();
    const float dt = 0.0625f;
    tween::localRotate(n, {0, 0, 90}, 1).setEase(Ease::Linear);  // the slow raise
    s.frames(4, dt);
    tween::localRotate(n, {0, 0, -30}, 0.25f).setEase(Ease::Linear);  // a strike made later
    s.frames(1, dt);
    // The raise was made first and writes first, so the strike reads its start after the raise's
    // fifth frame: 90 * 5 * 0.0625 = 28.125 degrees. A quarter of the strike then gives 28.125 -
    // 58.125 * 0.25 = 13.59.
    const float raiseAtStrikeStart = 90 * 5 * dt;
    const float strikeFirst = raiseAtStrikeStart + (-30 - raiseAtStrikeStart) * 0.25f;
    // The node may report a negative angle as its equivalent near 360, so angles are compared by
    // their wrapped difference.
    EXPECT_NEAR(deltaAngle(n.localEulerAngles().z, strikeFirst), 0, 1e-2f);
    s.frames(3, dt);
    // The raise has been advancing underneath and stands at 45 degrees by now, but the strike
    // writes after it in each pass and so decides the result.
    EXPECT_NEAR(deltaAngle(n.localEulerAngles().z, -30), 0, 1e-2f);
    s.frames(1, dt);  // the strike has ended: the raise writes alone again
    EXPECT_NEAR(deltaAngle(n.localEulerAngles().z, 90 * 9 * dt), 0, 1e-2f);
}

// The rotation turned through since the last call, from sampled angles a frame apart.
struct TurnCounter {
    // Must hold the angle before the first sample; a count that does not start at 0 degrees has to
    // set it, or the first step is wrong.
    float last = 0;
    // A signed running sum over all samples. It is not wrapped, so full turns add up and backward
    // turns subtract.
    float total = 0;
    void sample(float angle) {
        // The wrapped difference makes a step from 359 to 1 count as 2 degrees and not as -358.
        // This holds as long as the node turns less than 180 degrees between two samples.
        total += deltaAngle(last, angle);
        last = angle;
    }
};

TEST(TweenRotation, Beyond360SpinsFullTurnsLoopAfterLoop) {
    AnimScene s;
    Node& n = s.node();
    // A turn to 360 ends in the orientation it began with, so the final pose cannot show whether
    // the node spun. The test therefore adds up the turn, 6 degrees per frame.
    tween::localRotate(n, {0, 0, 360}, 1, RotateMode::Beyond360).setEase(Ease::Linear).setLoops(-1);
    TurnCounter turned;
    for (int i = 0; i < 30; ++i) {
        s.frames(1);
        turned.sample(n.localEulerAngles().z);
    }
    EXPECT_NEAR(turned.total, 180, 0.1f);
    for (int i = 0; i < 30; ++i) {
        s.frames(1);
        turned.sample(n.localEulerAngles().z);
    }
    EXPECT_NEAR(turned.total, 360, 0.1f);
    for (int i = 0; i < 60; ++i) {
        s.frames(1);
        turned.sample(n.localEulerAngles().z);
    }
    // Two full loops. A jump or a standstill where one loop hands over to the next would show up
    // in this sum.
    EXPECT_NEAR(turned.total, 720, 0.1f);
}

TEST(TweenRotation, Beyond360InterpolatesTheEulerAnglesAboutAnyAxis) {
    struct Case {
        const char* name;
        Vec3 turn;  // added to the start angles
    };
    const Case cases[] = {
        {"about x", {360, 0, 0}},
        {"about y, backwards", {0, -360, 0}},
        {"about z", {0, 0, 360}},
        {"two axes at once", {90, 0, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimScene s;
        Node& n = s.node();
        n.setLocalEulerAngles({20, 30, 40});
        // Read back from the node, so that the target and the expected poses build on the angles
        // it reports for this rotation.
        const Vec3 start = n.localEulerAngles();
        tween::localRotate(n, start + c.turn, 1, RotateMode::Beyond360).setEase(Ease::Linear);
        for (int quarter = 1; quarter <= 4; ++quarter) {
            s.frames(15);
            // Each angle is interpolated by itself and then the three are turned into a rotation.
            // For the two-axis case the first quarter adds 22.5 degrees about x and 180 about z.
            const Quat expected = fromEuler(start + c.turn * (0.25f * static_cast<float>(quarter)));
            // Different Euler angles can describe the same pose, so the rotations are compared and
            // not the angles.
            EXPECT_LT(angle(n.localRotation(), expected), 0.05f) << "quarter " << quarter;
        }
    }
}

TEST(TweenRotation, FromThreeFiftyToTenByEachMode) {
    struct Case {
        RotateMode mode;
        float halfway;   // z angle half way
        float turnedBy;  // signed degrees turned in all
    };
    const Case cases[] = {
        {RotateMode::Shortest, 0, 20},       // through 0
        {RotateMode::Beyond360, 180, -340},  // the Euler angle itself runs down from 350 to 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        AnimScene s;
        Node& n = s.node();
        n.setLocalEulerAngles({0, 0, 350});
        tween::localRotate(n, {0, 0, 10}, 1, c.mode).setEase(Ease::Linear);
        // Seeded with the start angle. At most 340 / 60, or about 5.7 degrees, pass per frame,
        // well within what the counter can follow.
        TurnCounter turned{350, 0};
        for (int i = 0; i < 60; ++i) {
            s.frames(1);
            turned.sample(n.localEulerAngles().z);
            // The 30th of 60 frames, half way through the second.
            if (i == 29) {
                EXPECT_NEAR(deltaAngle(n.localEulerAngles().z, c.halfway), 0, 0.1f);
            }
        }
        // Both modes end at 10 degrees, so the end pose cannot tell them apart; the signed sum
        // can.
        EXPECT_NEAR(turned.total, c.turnedBy, 0.1f);
        EXPECT_NEAR(deltaAngle(n.localEulerAngles().z, 10), 0, 0.01f);
    }
}

}  // namespace
}  // namespace engine
