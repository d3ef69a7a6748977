// A ball teleported (its node's position set between steps) into, out of and back into two
// overlapping static triggers: every arrival is an enter and every departure an exit, on both
// triggers, however long the ball stays at each place. Moved back the way a contact point's
// normal points, the ball used to stay "inside" the trigger it had left and missed the re-entry.
#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace engine::testing {
namespace {

using Kinds = std::vector<std::string>;

Kinds withoutStays(const EventLog& log) {
    Kinds out;
    for (const auto& kind : log.kinds())
        if (kind != "stay") out.push_back(kind);
    return out;
}

struct TeleportCase {
    const char* name;
    std::vector<Vec3> places;  // where the ball is put, one after the other
    Kinds left, right;         // enters and exits of each trigger, stays left out
};

// Left spans x in [-1, 1], right x in [0, 2]; both overlap in [0, 1]. The ball's radius is 0.5.
constexpr Vec3 kFar{-10, 0, 0};
constexpr Vec3 kBoth{0.5f, 0, 0};
constexpr Vec3 kLeftOnly{-1.2f, 0, 0};
// 5 cm right of the right trigger: the shapes are apart, their padded bounds still overlap.
constexpr Vec3 kJustOutside{2.55f, 0, 0};

const TeleportCase kCases[] = {
    {"FarAndBackTwice",
     {kFar, kBoth, kFar, kBoth, kFar, kBoth},
     {"enter", "exit", "enter", "exit", "enter"},
     {"enter", "exit", "enter", "exit", "enter"}},
    {"IntoOneAndBackIntoBoth",
     {kBoth, kLeftOnly, kBoth, kLeftOnly, kBoth},
     {"enter"},
     {"enter", "exit", "enter", "exit", "enter"}},
    {"JustOutsideAndBack",
     {kBoth, kJustOutside, kBoth, kJustOutside, kBoth},
     {"enter", "exit", "enter", "exit", "enter"},
     {"enter", "exit", "enter", "exit", "enter"}},
    {"StraightFromOneSideToTheOther",
     {kLeftOnly, kJustOutside, kLeftOnly, kBoth},
     {"enter", "exit", "enter"},
     {"enter"}},
};

class TriggerTeleport : public ::testing::TestWithParam<int> {};

TEST_P(TriggerTeleport, EveryArrivalEntersAndEveryDepartureExits) {
    const int stepsAtEachPlace = GetParam();
    for (const TeleportCase& c : kCases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        Node& left = s.box("Left", {0, 0, 0}, {2, 2, 2});
        Node& right = s.box("Right", {1, 0, 0}, {2, 2, 2});
        left.getComponent<BoxCollider>()->setIsTrigger(true);
        right.getComponent<BoxCollider>()->setIsTrigger(true);
        auto& leftLog = left.addComponent<EventLog>();
        auto& rightLog = right.addComponent<EventLog>();
        Node& ball = s.ball("Ball", kFar, 0.5f);
        s.body(ball).setUseGravity(false);
        auto& ballLog = ball.addComponent<EventLog>();
        s.steps(2);
        for (const Vec3& place : c.places) {
            ball.setPosition(place);
            s.steps(stepsAtEachPlace);
            ASSERT_LT(glm::distance(ball.position(), place), 1e-4f) << "the ball stays where it was put";
        }
        EXPECT_EQ(withoutStays(leftLog), c.left);
        EXPECT_EQ(withoutStays(rightLog), c.right);
        EXPECT_EQ(ballLog.count("enter"), leftLog.count("enter") + rightLog.count("enter"));
        EXPECT_EQ(ballLog.count("exit"), leftLog.count("exit") + rightLog.count("exit"));
    }
}

INSTANTIATE_TEST_SUITE_P(StepsAtEachPlace, TriggerTeleport, ::testing::Values(1, 2, 10),
                         [](const auto& test) { return std::to_string(test.param) + "Steps"; });

}  // namespace
}  // namespace engine::testing
