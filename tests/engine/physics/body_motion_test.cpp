// How bodies move: gravity, force modes, spin limits, kinematic switching, rolling under torque,
// teleports and drag.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_support.h"

namespace engine::testing {
namespace {

// With n = 50 the drop is 9.81 * 0.0004 * 1275 = 5.003 m, against 4.905 m for the exact parabola,
// so the tolerance tells the integrator's own result from the ideal one.
TEST(BodyMotion, FallsFreelyWithFixedStepsAtGravity) {
    PhysicsScene s;
    Node& ball = s.ball("Ball", {0, 100, 0}, 0.5f);
    s.run(1.0f);
    ASSERT_EQ(s.stepCount(), 50);
    // Semi-implicit Euler at 0.02 s: v_n = -g n dt, y_n = y0 - g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(s.body(ball).velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(ball.position().y, 100 - 9.81f * 0.02f * 0.02f * 50 * 51 / 2, 1e-3f);
    EXPECT_NEAR(ball.position().x, 0, 1e-6f);
}

// One push and the velocity it should add: m/s when torque is false, rad/s when it is true.
struct ForceCase {
    const char* name;
    bool torque;
    ForceMode mode;
    Vec3 amount;
    Vec3 expectedChange;  // after one step
};

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

// A 200 kg ball of radius 0.5 m (inertia 2/5 m r^2 = 20 kg m^2), no gravity, one push.
TEST_P(ForceModes, ChangeVelocityAsDocumented) {
    const ForceCase& c = GetParam();
    PhysicsScene s;
    Node& ball = s.ball("Ball", {0, 0, 0}, 0.5f, 200);
    Rigidbody& rb = s.body(ball);
    rb.setUseGravity(false);
    // Damping would pull the spin below the expected values.
    rb.setAngularDrag(0);
    rb.setMaxAngularVelocity(100);
    bool pushed = false;
    // The push is made from inside the step, and the flag limits it to one however often the hook
    // runs.
    ball.addComponent<StepHook>([&] {
        if (pushed) return;
        pushed = true;
        if (c.torque)
            rb.addTorque(c.amount, c.mode);
        else
            rb.addForce(c.amount, c.mode);
    });
    s.steps(1);
    const Vec3 change = c.torque ? rb.angularVelocity() : rb.velocity();
    EXPECT_NEAR(change.x, c.expectedChange.x, 1e-4f);
    EXPECT_NEAR(change.y, c.expectedChange.y, 1e-4f);
    EXPECT_NEAR(change.z, c.expectedChange.z, 1e-4f);
}

// Forces: 1000 / 200 * 0.02 = 0.1, 10 * 0.02 = 0.2, 1000 / 200 = 5, and 3 unchanged. Torques use
// the inertia instead of the mass: 100 / 20 * 0.02 = 0.1, 50 * 0.02 = 1, 40 / 20 = 2, and 3
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    OnA200KgBall, ForceModes,
    ::testing::Values(
        ForceCase{"ForceIsSpreadOverTheStep", false, ForceMode::Force, {1000, 0, 0}, {0.1f, 0, 0}},
        ForceCase{"AccelerationIgnoresMass", false, ForceMode::Acceleration, {0, 10, 0}, {0, 0.2f, 0}},
        ForceCase{"ImpulseDividesByMass", false, ForceMode::Impulse, {0, 0, 1000}, {0, 0, 5}},
        ForceCase{"VelocityChangeAddsAsGiven", false, ForceMode::VelocityChange, {3, 0, 0}, {3, 0, 0}},
        ForceCase{"TorqueIsSpreadOverTheStep", true, ForceMode::Force, {100, 0, 0}, {0.1f, 0, 0}},
        ForceCase{"AngularAccelerationIgnoresInertia", true, ForceMode::Acceleration, {0, 50, 0}, {0, 1, 0}},
        ForceCase{"TorqueImpulseDividesByInertia", true, ForceMode::Impulse, {0, 0, 40}, {0, 0, 2}},
        ForceCase{"SpinChangeAddsAsGiven", true, ForceMode::VelocityChange, {0, 3, 0}, {0, 3, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

// Fifty steps of 1000 / 200 * 0.02 add up to 5 m/s, the same as one impulse of 1000 / 200. The
// balls start 10 m apart, so they don't touch. The summed result gets the wider tolerance because
// rounding builds up over the steps.
TEST(BodyMotion, ContinuousForceForOneSecondEqualsOneImpulse) {
    PhysicsScene s;
    Node& pushed = s.ball("Pushed", {0, 0, 0}, 0.5f, 200);
    Node& kicked = s.ball("Kicked", {0, 0, 10}, 0.5f, 200);
    s.body(pushed).setUseGravity(false);
    s.body(kicked).setUseGravity(false);
    pushed.addComponent<StepHook>([&] { s.body(pushed).addForce({1000, 0, 0}); });
    s.body(kicked).addForce({1000, 0, 0}, ForceMode::Impulse);
    s.steps(50);
    EXPECT_NEAR(s.body(pushed).velocity().x, 5, 1e-3f);
    EXPECT_NEAR(s.body(kicked).velocity().x, 5, 1e-5f);
}

TEST(BodyMotion, SpinIsClampedToTheMaximumAngularSpeed) {
    PhysicsScene s;
    Node& ball = s.ball("Ball", {0, 0, 0}, 0.5f, 200);
    Rigidbody& rb = s.body(ball);
    rb.setUseGravity(false);
    // Each step asks for 1e6 / 20 * 0.02 = 1000 rad/s about both x and z, far above either limit.
    // Using two axes shows that the vector's length is clamped: a clamp per axis would give about
    // 9.9 instead of 7.
    ball.addComponent<StepHook>([&] { rb.addTorque({1e6f, 0, 1e6f}); });
    float fastest = 0;
    for (int i = 0; i < 20; ++i) {
        s.steps(1);
        // Keeping the peak means a single step over the limit fails the test, even if a later step
        // is back under it.
        fastest = std::max(fastest, glm::length(rb.angularVelocity()));
    }
    EXPECT_NEAR(fastest, 7, 1e-3f);  // the default

    // The peak carries over from the first loop, so it must climb from 7 to 50 and stop there.
    rb.setMaxAngularVelocity(50);
    for (int i = 0; i < 40; ++i) {
        s.steps(1);
        fastest = std::max(fastest, glm::length(rb.angularVelocity()));
    }
    EXPECT_NEAR(fastest, 50, 1e-2f);
}

TEST(BodyMotion, SwitchingToKinematicAndBackClearsMotion) {
    PhysicsScene s;
    Node& ball = s.ball("Ball", {0, 10, 0}, 0.5f, 5);
    Rigidbody& rb = s.body(ball);
    rb.setVelocity({4, 1, -2});
    rb.setAngularVelocity({0, 3, 0});
    s.steps(3);
    // No step runs between the two switches, so the motion has to be cleared by the switching
    // itself, not by a later step.
    rb.setIsKinematic(true);
    rb.setIsKinematic(false);
    EXPECT_EQ(rb.velocity(), Vec3(0));
    EXPECT_EQ(rb.angularVelocity(), Vec3(0));
    const Vec3 before = ball.position();
    s.steps(1);
    // From rest: one step of gravity only.
    EXPECT_NEAR(rb.velocity().y, -9.81f * 0.02f, 1e-4f);
    EXPECT_NEAR(rb.velocity().x, 0, 1e-6f);
    // Had the old 4 m/s survived, this step would have moved the ball 0.08 m.
    EXPECT_NEAR(ball.position().x, before.x, 1e-6f);
}

TEST(BodyMotion, KinematicBodyFollowsItsNodeAndIgnoresForces) {
    PhysicsScene s;
    Node& ball = s.ball("Ball", {0, 10, 0}, 0.5f);
    Rigidbody& rb = s.body(ball);
    rb.setIsKinematic(true);
    // On a dynamic body this would add 1000 m/s, or 20 m of travel in one step, so the exact
    // comparison below leaves no doubt.
    rb.addForce({0, 1000, 0}, ForceMode::VelocityChange);
    s.steps(5);
    EXPECT_EQ(ball.position(), Vec3(0, 10, 0));
    // The node is the source of the pose here: the step must take over the new position and not
    // write the old one back.
    ball.setPosition({3, 10, 0});
    s.steps(1);
    EXPECT_EQ(ball.position(), Vec3(3, 10, 0));
}

// Rolling without slipping under a torque T: a = T r / (I + m r^2) = 5 T / (7 m r).
TEST(BodyMotion, TorqueRollsABallWithTheExpectedAcceleration) {
    PhysicsScene s;
    s.box("Floor", {0, -0.5f, 0}, {80, 1, 80});
    const float r = 0.55f, m = 200, torque = 500;
    Node& ball = s.ball("Ball", {0, r, 0}, r, m);
    Rigidbody& rb = s.body(ball);
    rb.setAngularDrag(0);
    // Lets the ball settle on the floor, whose top is at y = 0, before any torque acts.
    s.steps(10);
    ball.addComponent<StepHook>([&] { rb.addTorque({torque, 0, 0}); });
    s.steps(1);
    // Read after one driven step, so the start of the push stays out of the measurement.
    const float v0 = rb.velocity().z;
    s.steps(25);
    // 25 steps are 0.5 s. The expected value is 2500 / 770 = 3.25 m/s^2, with 3 % allowed.
    const float acceleration = (rb.velocity().z - v0) / (25 * 0.02f);
    EXPECT_NEAR(acceleration, 5 * torque / (7 * m * r), 0.03f * 5 * torque / (7 * m * r));
    // A torque about +x rolls the ball toward +z, without slipping.
    EXPECT_NEAR(rb.angularVelocity().x * r, rb.velocity().z, 0.02f * rb.velocity().z);
    EXPECT_NEAR(ball.position().y, r, 0.01f);
}

TEST(BodyMotion, MovingTheNodeTeleportsTheBodyAndKeepsItsVelocity) {
    PhysicsScene s;
    Node& ball = s.ball("Ball", {0, 0, 0}, 0.5f);
    Rigidbody& rb = s.body(ball);
    rb.setUseGravity(false);
    rb.setVelocity({2, 0, 0});
    s.steps(5);
    bool moved = false;
    // Five steps at 2 m/s have already taken the ball to x = 0.2. The hook puts it back to x = 0
    // within the sixth step, which then still moves it by 2 * 0.02 = 0.04 m.
    ball.addComponent<StepHook>([&] {
        if (moved) return;
        moved = true;
        ball.setPosition({0, 10, 0});
    });
    s.steps(1);
    EXPECT_NEAR(ball.position().x, 2 * 0.02f, 1e-5f);
    EXPECT_NEAR(ball.position().y, 10, 1e-5f);
    EXPECT_NEAR(rb.velocity().x, 2, 1e-5f);
}

TEST(BodyMotion, DragSlowsByOneOverOnePlusDragTimesStep) {
    PhysicsScene s;
    Node& ball = s.ball("Ball", {0, 0, 0}, 0.5f);
    Rigidbody& rb = s.body(ball);
    rb.setUseGravity(false);
    rb.setDrag(2);
    rb.setAngularDrag(1);
    rb.setVelocity({10, 0, 0});
    rb.setAngularVelocity({0, 5, 0});
    s.steps(10);
    // Ten divisions by 1.04 leave 6.756 m/s. Exponential decay would leave 6.703 and fail, so this
    // pins the exact damping formula; the spin below likewise ends at 4.102 rad/s.
    EXPECT_NEAR(rb.velocity().x, 10 * std::pow(1 / (1 + 2 * 0.02f), 10), 1e-4f);
    EXPECT_NEAR(rb.angularVelocity().y, 5 * std::pow(1 / (1 + 1 * 0.02f), 10), 1e-4f);
}

TEST(BodyMotion, SameSceneGivesTheSameTrajectoryBitForBit) {
    // Each call builds its own scene, so the second run starts from the same state as the first.
    // The path includes a bounce-prone drop and a 0.4 m high step, which brings contacts into the
    // comparison.
    auto trajectory = [] {
        PhysicsScene s;
        s.box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        s.box("Step", {2, 0.2f, 0}, {1, 0.4f, 3});
        Node& ball = s.ball("Ball", {-3, 2, 0.3f}, 0.5f, 3);
        s.body(ball).setVelocity({4, 0, 0.5f});
        std::vector<Vec3> points;
        for (int i = 0; i < 120; ++i) {
            // 1/60 s is shorter than the 0.02 s step, so samples and steps don't line up.
            s.run(1.0f / 60);
            points.push_back(ball.position());
        }
        return points;
    };
    // Compared without tolerance: a difference in the last bit of one coordinate fails.
    EXPECT_EQ(trajectory(), trajectory());
}

}  // namespace
}  // namespace engine::testing
