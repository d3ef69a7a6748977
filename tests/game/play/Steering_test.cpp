#include <gtest/gtest.h>

#include "tests/game/play/free_ball.h"

using namespace game;
using engine::Vec3;
using skytest::FreeBall;

namespace {

// The inertia of the 200 kg ball of radius 0.55: 2/5 m r².
constexpr float kInertia = 0.4f * 200 * 0.55f * 0.55f;

struct SteerCase {
    const char* name;
    engine::Vec2 drag;  // screen pixels this frame: "Mouse X" and "Mouse Y" are a tenth of it
    float torqueRight;
    float torqueForward;
};

}  // namespace

TEST_F(FreeBall, SteeringTorqueFollowsTheClampedAxesAndTheHalvingRule) {
    const SteerCase cases[] = {
        {"straight up, a = 15", {0, 150}, 22500, 0},
        {"beyond the clamp", {0, 400}, 22500, 0},
        {"b >= a halves the forward part", {150, 50}, 2.5f * 1500, -9 * 1500},
        {"leftward drag keeps the forward part", {-150, 100}, 15000, 9 * 1500},
        {"dragging back is halved", {0, -100}, -5 * 1500, 0},
    };
    press();
    for (const SteerCase& c : cases) {
        SCOPED_TRACE(c.name);
        body->setAngularVelocity(Vec3(0));
        untilStep();
        ball->addIncrement = 1;
        dragFrame(c.drag);
        const int64_t steps = scene->time().physicsStepCount;
        input->move(pointer);  // held still: no steering in the next frames
        untilStep();
        ASSERT_EQ(scene->time().physicsStepCount, steps + 1);
        const Vec3 w = body->angularVelocity() * (1 + 0.05f * 0.02f);
        EXPECT_NEAR(w.x * kInertia / 0.02f, c.torqueRight, std::abs(c.torqueRight) * 0.01f + 20);
        EXPECT_NEAR(w.z * kInertia / 0.02f, c.torqueForward, std::abs(c.torqueForward) * 0.01f + 20);
    }
}

TEST_F(FreeBall, TheRampRisesWithADragAndDecaysAtTwoPerSecondWithoutOne) {
    press();
    dragFrame({0, 50});
    EXPECT_NEAR(ball->addIncrement, 10.0f / 60, 1e-4);
    ball->addIncrement = 1;
    input->release();
    frame(15);
    EXPECT_NEAR(ball->addIncrement, 1 - 2 * 15.0f / 60, 1e-4);
    frame(30);
    EXPECT_EQ(ball->addIncrement, 0);
}

TEST_F(FreeBall, InTheAirADragPushesTheBallAlongTheRig) {
    ball->isGround = false;
    press();
    ball->addIncrement = 1;
    dragFrame({0, 100});
    input->move(pointer);
    untilStep();
    // Force 3000 along the rig's forward for one step.
    EXPECT_NEAR(body->velocity().z, 3000 * 0.02f / 200, 1e-3);
    EXPECT_NEAR(body->velocity().x, 0, 1e-4);
}
