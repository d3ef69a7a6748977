// Trigger and contact callbacks: exactly once per crossing, in begin/stay/end order, to both
// sides, with real shape overlaps, and never to nodes on their way out.
#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace engine::testing {
namespace {

using Kinds = std::vector<std::string>;

// The kinds of a log with runs of "stay" folded into one.
Kinds folded(const EventLog& log) {
    Kinds out;
    for (const auto& kind : log.kinds())
        if (out.empty() || !(kind == "stay" && out.back() == "stay")) out.push_back(kind);
    return out;
}

Node& triggerBox(PhysicsScene& s, const std::string& name, Vec3 position, Vec3 size) {
    Node& node = s.box(name, position, size);
    node.getComponent<BoxCollider>()->setIsTrigger(true);
    return node;
}

enum class Mover { DynamicBall, KinematicBall, MovingTrigger };

struct CrossingCase {
    const char* name;
    Mover mover;
};

class TriggerCrossing : public ::testing::TestWithParam<CrossingCase> {};

// The ball and a 2 m trigger pass each other twice (there and back): two enters and two exits
// on each side, stays only in between.
TEST_P(TriggerCrossing, EntersAndExitsOncePerCrossing) {
    PhysicsScene s;
    const Mover mover = GetParam().mover;
    Node& zone = triggerBox(s, "Zone", {mover == Mover::MovingTrigger ? -4.0f : 0.0f, 0, 0}, {2, 2, 2});
    Node& ball = s.ball("Ball", {mover == Mover::MovingTrigger ? 0.0f : -4.0f, 0, 0}, 0.5f);
    Rigidbody& rb = s.body(ball);
    rb.setUseGravity(false);
    auto& zoneLog = zone.addComponent<EventLog>();
    auto& ballLog = ball.addComponent<EventLog>();
    // 3 m/s for 3 s, then back.
    float speed = 3;
    Node& moved = mover == Mover::MovingTrigger ? zone : ball;
    if (mover == Mover::DynamicBall) {
        rb.setVelocity({speed, 0, 0});
    } else {
        if (mover == Mover::KinematicBall) rb.setIsKinematic(true);
        moved.addComponent<FrameHook>([&] {
            moved.translate({speed * moved.scene().time().deltaTime, 0, 0}, true);
        });
    }
    s.run(3);
    speed = -3;
    if (mover == Mover::DynamicBall) rb.setVelocity({speed, 0, 0});
    s.run(3);

    const Kinds expected{"enter", "stay", "exit", "enter", "stay", "exit"};
    EXPECT_EQ(folded(zoneLog), expected);
    EXPECT_EQ(folded(ballLog), expected);
    ASSERT_FALSE(ballLog.entries.empty());
    EXPECT_EQ(ballLog.entries.front().other, "Zone");
    EXPECT_EQ(zoneLog.entries.front().other, "Ball");
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerCrossing,
                         ::testing::Values(CrossingCase{"DynamicBallThroughStaticZone", Mover::DynamicBall},
                                           CrossingCase{"KinematicBallThroughStaticZone",
                                                        Mover::KinematicBall},
                                           CrossingCase{"MovedZoneOverBall", Mover::MovingTrigger}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(TriggerOverlap, NeedsTheShapesToOverlapNotJustTheirBounds) {
    PhysicsScene s;
    Node& zone = s.scene.createNode("Round");
    auto& sphere = zone.addComponent<SphereCollider>();
    sphere.setRadius(1);
    sphere.setIsTrigger(true);
    auto& log = zone.addComponent<EventLog>();
    // Passes the corner of the zone's bounding box: 1.7 m from its centre, radii add up to 1.5 m.
    Node& ball = s.ball("Ball", {-4, 1.2f, 1.2f}, 0.5f);
    s.body(ball).setUseGravity(false);
    s.body(ball).setVelocity({4, 0, 0});
    s.run(2);
    EXPECT_GT(ball.position().x, 3);
    EXPECT_TRUE(log.entries.empty());
}

TEST(ContactEvents, BeginStayEndInOrderOnBothSides) {
    PhysicsScene s;
    Node& floor = s.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Node& ball = s.ball("Ball", {0, 2, 0}, 0.5f, 2);
    auto& floorLog = floor.addComponent<EventLog>();
    auto& ballLog = ball.addComponent<EventLog>();
    s.run(2);
    ball.setPosition({0, 5, 0});  // lifted off: the contact ends
    s.run(0.2f);

    const Kinds expected{"begin", "stay", "end"};
    EXPECT_EQ(folded(ballLog), expected);
    EXPECT_EQ(folded(floorLog), expected);
    EXPECT_GT(ballLog.count("stay"), 50);
    const auto& begin = ballLog.entries.front();
    EXPECT_EQ(begin.other, "Floor");
    EXPECT_NEAR(begin.contact.point.y, 0, 0.02f);
    // Normals point toward the receiver; the floor comes up at the falling ball.
    EXPECT_NEAR(begin.contact.normal.y, 1, 1e-3f);
    EXPECT_NEAR(floorLog.entries.front().contact.normal.y, -1, 1e-3f);
    EXPECT_GT(begin.contact.relativeVelocity.y, 4);
    EXPECT_NEAR(floorLog.entries.front().contact.relativeVelocity.y, -begin.contact.relativeVelocity.y,
                1e-4f);
    // One entry per step on each side while touching.
    for (size_t i = 1; i + 1 < ballLog.entries.size(); ++i)
        EXPECT_EQ(ballLog.entries[i].step, ballLog.entries[i - 1].step + 1);
}

TEST(ContactEvents, NodeDestroyedInACallbackGetsNoLaterCallbacks) {
    PhysicsScene s;
    Node& floor = s.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Node& crate = s.box("Crate", {0, 1, 0}, {1, 1, 1});
    crate.addComponent<Rigidbody>();
    auto& crateLog = crate.addComponent<EventLog>();
    auto& floorLog = floor.addComponent<EventLog>();
    std::vector<std::string> crateKinds;  // outlives the crate's log
    crateLog.react = [&](const EventLog::Entry& e) {
        crateKinds.push_back(e.kind);
        if (e.kind == "begin") crate.destroy();
    };
    // Frames of five steps each, so that steps follow the destroying callback within its frame.
    for (int i = 0; i < 10 && crateKinds.empty(); ++i) s.scene.frame(0.1f);
    EXPECT_EQ(crateKinds, (Kinds{"begin"}));
    ASSERT_FALSE(floorLog.entries.empty());
    const int64_t lastStep = floorLog.entries.back().step;
    EXPECT_EQ(folded(floorLog).front(), "begin");
    EXPECT_EQ(s.scene.find("Crate"), nullptr);
    s.run(1);
    EXPECT_EQ(floorLog.entries.back().step, lastStep) << "callbacks about a freed node";
    EXPECT_EQ(s.world.colliders().size(), 1u);
}

TEST(ContactEvents, DestroyingTheNodeUnderABallDropsIt) {
    PhysicsScene s;
    Node& floor = s.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Node& ball = s.ball("Ball", {0, 0.5f, 0}, 0.5f);
    s.run(1);
    floor.destroy();
    s.run(1);
    EXPECT_LT(ball.position().y, -2);
}

TEST(ContactEvents, DeactivatedNodesLeaveTheWorldAndComeBack) {
    PhysicsScene s;
    Node& zone = triggerBox(s, "Zone", {0, 0, 0}, {4, 4, 4});
    auto& log = zone.addComponent<EventLog>();
    Node& ball = s.ball("Ball", {0, 0, 0}, 0.5f);
    s.body(ball).setUseGravity(false);
    s.run(0.5f);
    zone.setActive(false);
    s.run(0.5f);
    zone.setActive(true);
    s.run(0.5f);
    // Leaving the world ends the pair without a callback; coming back enters again.
    EXPECT_EQ(folded(log), (Kinds{"enter", "stay", "enter", "stay"}));

    Node& floor = s.box("Floor", {0, -3, 0}, {10, 1, 10});
    s.body(ball).setUseGravity(true);
    s.run(1);
    EXPECT_NEAR(ball.position().y, -2, 0.02f);
    floor.setActive(false);
    s.run(1);
    EXPECT_LT(ball.position().y, -4);
}

// A Rigidbody collects the colliders of its subtree: callbacks go to the touching collider's
// node and to the body's node.
TEST(ContactEvents, CompoundBodyReportsThePartThatTouched) {
    PhysicsScene s;
    s.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Node& cart = s.scene.createNode("Cart");
    cart.setPosition({0, 2, 0});
    cart.addComponent<Rigidbody>().setMass(10);
    Node& wheel = s.box("Wheel", {0, 1.25f, 0}, {1, 0.5f, 1}, &cart);
    Node& roof = s.box("Roof", {0, 2.75f, 0}, {1, 0.5f, 1}, &cart);
    auto& cartLog = cart.addComponent<EventLog>();
    auto& wheelLog = wheel.addComponent<EventLog>();
    auto& roofLog = roof.addComponent<EventLog>();
    s.run(2);
    EXPECT_NEAR(wheel.position().y, 0.25f, 0.02f);
    EXPECT_NEAR(roof.position().y, 1.75f, 0.02f);
    EXPECT_EQ(folded(wheelLog), (Kinds{"begin", "stay"}));
    EXPECT_EQ(folded(cartLog), (Kinds{"begin", "stay"}));
    EXPECT_TRUE(roofLog.entries.empty());
    EXPECT_EQ(cartLog.entries.front().other, "Floor");
}

// A trigger in a body's subtree moves with the body, senses static colliders, and never its own
// body's colliders.
TEST(ContactEvents, TriggerOnABodySensesStaticCollidersButNotItsOwnBody) {
    PhysicsScene s;
    Node& post = s.box("Post", {5, 0, 0}, {0.5f, 4, 4});
    Node& ball = s.ball("Ball", {0, 0, 0}, 0.5f);
    s.body(ball).setUseGravity(false);
    Node& sensor = s.scene.createNode("Sensor", &ball);
    sensor.setLocalPosition({1.5f, 0, 0});
    auto& zone = sensor.addComponent<SphereCollider>();
    zone.setRadius(1);
    zone.setIsTrigger(true);
    auto& sensorLog = sensor.addComponent<EventLog>();
    auto& postLog = post.addComponent<EventLog>();
    s.run(0.5f);
    EXPECT_TRUE(sensorLog.entries.empty());
    s.body(ball).setVelocity({2, 0, 0});
    s.run(1.5f);  // the sensor reaches the post while the ball itself is still 0.8 m away
    ASSERT_FALSE(sensorLog.entries.empty());
    EXPECT_EQ(sensorLog.entries.front().kind, "enter");
    EXPECT_EQ(sensorLog.entries.front().other, "Post");
    EXPECT_EQ(postLog.entries.front().other, "Sensor");
    EXPECT_EQ(zone.attachedRigidbody(), &s.body(ball));
}

}  // namespace
}  // namespace engine::testing
