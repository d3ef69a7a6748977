// What each kind of tween drives, and where it ends.
#include "engine/anim/tween_targets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "anim_test_support.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"

namespace engine {
namespace {

using test::AnimScene;

// A failure is reported at the lines in this helper, so the text passed in what is needed to tell
// which tween was wrong.
void expectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// A quaternion and its negation describe the same turn, so rotations are compared by the angle
// between them and not component by component.
bool sameRotation(Quat a, Quat b) {
    return angle(a, b) < 0.05f;
}

TEST(TweenTargets, EachTargetEndsOnItsValue) {
    struct Case {
        std::string name;
        std::function<void(Node&)> make;
        std::function<void(Node&)> check;
    };
    // Lives outside the table because the make and check functions of the fade case are separate
    // closures that share it by reference.
    float alpha = 1;
    const Case cases[] = {
        {"world position under a moved, turned parent",
         [](Node& n) {
             tween::move(n, {0, 0, 10}, 1);
         },
         [](Node& n) {
             // Checked in world space: the node starts at local x 4 below a parent at x 5 turned
             // by 45 degrees, so writing the target as a local position would miss it.
             expectNear(n.position(), {0, 0, 10}, 1e-4f, "move");
         }},
        {"local position",
         [](Node& n) {
             tween::localMove(n, {1, 2, 3}, 1);
         },
         [](Node& n) {
             expectNear(n.localPosition(), {1, 2, 3}, 1e-5f, "localMove");
         }},
        {"local y only", [](Node& n) { tween::localMoveY(n, 6, 1); },
         [](Node& n) {
             // x keeps the 4 it was given before the tween started, so a single-axis move must
             // leave the other axes alone.
             expectNear(n.localPosition(), {4, 6, 0}, 1e-5f, "localMoveY");
         }},
        {"local x and z by two tweens at once",
         [](Node& n) {
             tween::localMoveX(n, -1, 1);
             tween::localMoveZ(n, 5, 0.5f);
         },
         [](Node& n) {
             // Each tween writes its own axis; if either wrote the whole position, it would undo
             // the other's value. The shorter one ends first and its z has to survive the rest of
             // the x move.
             expectNear(n.localPosition(), {-1, 0, 5}, 1e-5f, "x and z");
         }},
        {"local rotation",
         [](Node& n) {
             tween::localRotate(n, {90, 0, 0}, 1);
         },
         [](Node& n) {
             EXPECT_TRUE(sameRotation(n.localRotation(), fromEuler({90, 0, 0})));
         }},
        {"world rotation",
         [](Node& n) {
             tween::rotate(n, {0, 30, 0}, 1);
         },
         [](Node& n) {
             EXPECT_TRUE(sameRotation(n.rotation(), fromEuler({0, 30, 0})));
         }},
        {"look at a point", [](Node& n) { tween::lookAt(n, n.position() + Vec3(10, 0, 0), 1); },
         [](Node& n) {
             // The point lies along +x from the node, and an unturned node faces +z, so the result
             // is a quarter turn about y.
             EXPECT_TRUE(sameRotation(n.rotation(), fromEuler({0, 90, 0})));
         }},
        {"uniform scale", [](Node& n) { tween::scale(n, 2.0f, 1); },
         [](Node& n) {
             expectNear(n.localScale(), {2, 2, 2}, 1e-5f, "scale");
         }},
        {"scale per axis", [](Node& n) { tween::scale(n, Vec3(1, 1, 0), 1); },
         [](Node& n) {
             expectNear(n.localScale(), {1, 1, 0}, 1e-5f, "scale axes");
         }},
        {"fade through getter and setter",
         [&alpha](Node& n) {
             alpha = 1;
             tween::fade(
                 n, [&alpha] { return alpha; }, [&alpha](float a) { alpha = a; }, 0, 0.5f);
         },
         [&alpha](Node&) { EXPECT_FLOAT_EQ(alpha, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimScene s;
        // Only the world-position case sits under a parent that is moved and turned.
        const bool underParent = c.name.find("world position") != std::string::npos;
        Node& parent = s.node("parent");
        parent.setPosition({5, 0, 0});
        parent.setEulerAngles({0, 45, 0});
        Node& n = s.scene.createNode("n", underParent ? &parent : nullptr);
        n.setLocalPosition({4, 0, 0});
        c.make(n);
        // A little longer than the longest duration in the table, 1 s, so that no tween may be
        // left over in the count below.
        s.run(1.1f);
        c.check(n);
        EXPECT_EQ(s.tweens().activeCount(), 0u);
    }
}

TEST(TweenTargets, DefaultEasingIsOutQuadAndLinearIsStraight) {
    AnimScene s;
    Node& a = s.node("a");
    Node& b = s.node("b");
    tween::localMoveX(a, 1, 1);
    tween::localMoveX(b, 1, 1).setEase(Ease::Linear);
    s.frames(30);
    // Half way in time, OutQuad gives 1 - (1 - 0.5)^2 = 0.75, while the linear tween is at 0.5.
    EXPECT_NEAR(a.localPosition().x, 0.75f, 1e-4f);
    EXPECT_NEAR(b.localPosition().x, 0.5f, 1e-4f);
}

TEST(TweenTargets, LookAtTurnsTheShortWayTowardThePoint) {
    AnimScene s;
    Node& n = s.node();
    tween::lookAt(n, {10, 0, 0}, 1).setEase(Ease::Linear);
    s.frames(30);
    // Half of the 90 degree turn. Going the long way round, the node would have turned 135 degrees
    // in the other direction by now.
    EXPECT_TRUE(sameRotation(n.rotation(), fromEuler({0, 45, 0})));
}

TEST(TweenTargets, FloatTweenWithoutNodeRunsInTheCurrentScene) {
    AnimScene s;
    float value = 2;
    std::vector<float> seen;
    // With no node to name a scene, the tween has to find s by itself. The start value 2 comes
    // from the getter, so half of 0.5 s gives 3.
    tween::to([&] { return value; }, [&](float v) { value = v; }, 4, 0.5f)
        .setEase(Ease::Linear)
        .onUpdate([&] { seen.push_back(value); });
    s.frames(15);
    EXPECT_NEAR(value, 3, 1e-4f);
    s.frames(20);
    EXPECT_FLOAT_EQ(value, 4);
    // 35 frames were run, but 0.5 s covers 30 of them, and updates stop with the tween.
    EXPECT_EQ(seen.size(), 30u);
}

TEST(TweenTargets, ShakeStaysWithinStrengthKeepsStillAxesAndReturnsToStart) {
    AnimScene s;
    Node& n = s.node();
    const Vec3 start{3, 4, 5};
    n.setLocalPosition(start);
    bool completed = false;
    tween::shakePosition(n, 0.5f, {10, 10, 0}, 10, 180).onComplete([&] { completed = true; });
    Vec3 largest{0};
    int frame = 0;
    // The frame limit keeps a shake that does not complete from hanging the test; 0.5 s needs
    // about 30 frames.
    while (!completed && frame++ < 100) {
        s.frames(1);
        const Vec3 offset = n.localPosition() - start;
        largest = glm::max(largest, glm::abs(offset));
        EXPECT_EQ(offset.z, 0.0f);
    }
    EXPECT_TRUE(completed);
    // Compared exactly: the shake has to end on the start position itself, not on a sum of offsets
    // that is merely close to it.
    EXPECT_EQ(n.localPosition(), start);
    EXPECT_LE(largest.x, 10.0f);
    EXPECT_LE(largest.y, 10.0f);
    // The upper limits alone would also pass for a node that stood still.
    EXPECT_GT(largest.x + largest.y, 3.0f) << "the shake barely moved";
}

TEST(TweenTargets, ShakeWithoutFadeSwingsFullyBackAndForth) {
    AnimScene s;
    Node& n = s.node();
    // No randomness: every swing reverses the last one along one line.
    tween::shakePosition(n, 1, {2, 0, 0}, 4, 0, false, false).setEase(Ease::Linear);
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        s.run(0.25f);
        xs.push_back(n.localPosition().x);
    }
    // The absolute value leaves the direction of the first swing open. The later samples are tied
    // to it: the second is its reverse and the third repeats it.
    EXPECT_NEAR(std::abs(xs[0]), 2, 1e-3f);
    EXPECT_NEAR(xs[1], -xs[0], 1e-3f);
    EXPECT_NEAR(xs[2], xs[0], 1e-3f);
    // The fourth sample falls on the end of the tween, where the node is back at its start instead
    // of at another full swing.
    EXPECT_NEAR(xs[3], 0, 1e-6f);
}

TEST(TweenTargets, MissingServiceIsLoggedAndGivesAnEmptyHandle) {
    LogCapture log;
    Scene bare;
    Node& n = bare.createNode("n");
    // Without a service there is no tween behind this handle, so the chained setters, and kill()
    // below, have to cope with an empty one.
    Tween t = tween::localMoveX(n, 1, 1).setEase(Ease::Linear).setLoops(-1);
    EXPECT_FALSE(t.isActive());
    t.kill();
    EXPECT_TRUE(log.contains("no Tweens service"));
}

}  // namespace
}  // namespace engine
