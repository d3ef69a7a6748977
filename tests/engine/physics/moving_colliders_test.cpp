// Colliders without a body that move with their nodes (tweened platforms, moving parents) are
// kinematic: they carry and push the ball.
#include <gtest/gtest.h>

#include "physics_test_support.h"

namespace engine::testing {
namespace {

struct CarryCase {
    const char* name;
    Vec3 platformVelocity;
};

class MovingPlatform : public ::testing::TestWithParam<CarryCase> {};

// The deck's collider sits on a child of the node that code moves every frame; friction takes a
// crate up to the deck's speed (after a short slide), and a rising deck lifts it.
TEST_P(MovingPlatform, CarriesACrateAtItsSpeed) {
    const Vec3 velocity = GetParam().platformVelocity;
    PhysicsScene s;
    Node& mover = s.scene.createNode("Mover");
    Node& deck = s.box("Deck", {0, -0.25f, 0}, {6, 0.5f, 6}, &mover);
    Node& crate = s.box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate.addComponent<Rigidbody>().setMass(20);
    s.run(0.5f);
    mover.addComponent<FrameHook>([&] { mover.translate(velocity * s.scene.time().deltaTime, true); });
    s.run(1);
    // Frames (60 Hz) and steps (50 Hz) alternate between one and two frames of motion per step,
    // so compare distances over a second rather than velocities.
    const Vec3 start = crate.position();
    s.run(1);
    const Vec3 top = deck.position() + Vec3(0, 0.25f, 0);
    EXPECT_NEAR(glm::length(crate.position() - start - velocity), 0, 0.05f);
    EXPECT_NEAR(crate.position().y, top.y + 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(Vec3(crate.position().x - top.x, 0, crate.position().z - top.z)), 0, 0.6f);
}

INSTANTIATE_TEST_SUITE_P(Motions, MovingPlatform,
                         ::testing::Values(CarryCase{"Sideways", {2, 0, 0}}, CarryCase{"Lifting", {0, 1, 0}},
                                           CarryCase{"Diagonal", {1, 0, -1.5f}}),
                         [](const auto& test) { return std::string(test.param.name); });

// A ball at rest on a deck that starts moving rolls without slipping on it, which takes its
// centre to 2/7 of the deck's speed: friction sees the deck's velocity.
TEST(MovingPlatform, RollsABallAlongAtTwoSeventhsOfItsSpeed) {
    PhysicsScene s;
    Node& deck = s.box("Deck", {0, -0.25f, 0}, {8, 0.5f, 4});
    Node& ball = s.ball("Ball", {0, 0.5f, 0}, 0.5f, 200);
    s.body(ball).setAngularDrag(0);
    s.run(0.5f);
    deck.addComponent<FrameHook>([&] { deck.translate({2 * s.scene.time().deltaTime, 0, 0}, true); });
    s.run(0.5f);
    const float start = ball.position().x;
    s.run(1);
    EXPECT_NEAR(ball.position().x - start, 2.0f * 2 / 7, 0.02f);
    EXPECT_NEAR(ball.position().y, 0.5f, 0.01f);
}

TEST(MovingPlatform, PushesABallAside) {
    PhysicsScene s;
    s.box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    Node& pusher = s.box("Pusher", {-3, 1, 0}, {1, 2, 4});
    Node& ball = s.ball("Ball", {0, 0.5f, 0}, 0.5f, 5);
    pusher.addComponent<FrameHook>([&] { pusher.translate({3 * s.scene.time().deltaTime, 0, 0}, true); });
    s.run(2);
    // The pusher's face is at x = pusher.x + 0.5; the ball is ahead of it, not inside.
    EXPECT_GT(ball.position().x, pusher.position().x + 0.5f + 0.45f);
    EXPECT_GT(s.body(ball).velocity().x, 2.5f);
}

TEST(MovingPlatform, StillCollidersStayStatic) {
    PhysicsScene s;
    Node& floor = s.box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    Node& ball = s.ball("Ball", {0, 0.5f, 0}, 0.5f);
    s.run(1);
    EXPECT_EQ(floor.position(), Vec3(0, -0.5f, 0));
    EXPECT_NEAR(glm::length(s.body(ball).velocity()), 0, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
