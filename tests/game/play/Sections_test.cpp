// The sprint and the spinning sprint with the real ball on real pieces: piece 2 has a sprint from
// its "Sprint" gate to its "Ball_Stop" gate, piece 3 a spinning sprint ("Sprint", then "Rotate")
// through an eight-sided tube that ends at a "Ball_Stop" gate.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/scene/camera.h"
#include "game/core/EventName.h"
#include "tests/game/play/sky_course.h"

using namespace game;
using engine::Vec3;
using skytest::EventLog;
using skytest::SkyCourse;

namespace {

// What the ball's controller left after each of its physics steps.
struct StepState {
    Vec3 position, velocity;
    bool sprint, spin, gravity;
    Vec3 rigEuler;
    float rigRoll;  // signed, degrees
    float modelRoll;
    float fieldOfView;
};

// Runs after the ball's own physics-step hook on the same node.
class StepRecorder : public engine::Component {
public:
    std::function<StepState()> read;
    std::vector<StepState> steps;
    void onPhysicsStep() override { steps.push_back(read()); }
};

float signedRoll(const engine::Node& node, bool local) {
    const float z = local ? node.localEulerAngles().z : node.eulerAngles().z;
    return engine::deltaAngle(0, z);
}

class Sections : public SkyCourse {
protected:
    // Builds the piece, starts the level and rolls the ball forward at `speed`.
    void rollFrom(int gamePass, float speed) {
        build(gamePass);
        startLevel();
        recorder = &ballNode().addComponent<StepRecorder>();
        recorder->read = [this] {
            const engine::Node& rig = *controller->CameraRoot;
            const engine::Node& model = *ball()._followBall->child(0);
            return StepState{ballNode().position(),  body().velocity(),       ball().SprintBool,
                             ball().SpinBool,        body().useGravity(),     rig.eulerAngles(),
                             signedRoll(rig, false), signedRoll(model, true), ball().fieldOfView()};
        };
        body().setVelocity({0, 0, speed});
        body().setAngularVelocity({speed / 0.55f, 0, 0});
    }
    // Frames until `done` or the time is up.
    void runUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) frame();
    }
    // The first recorded step from `from` on where `test` holds; -1 when none.
    int firstStep(const std::function<bool(const StepState&)>& test, int from = 0) const {
        for (int i = from; i < static_cast<int>(recorder->steps.size()); ++i)
            if (test(recorder->steps[i])) return i;
        return -1;
    }
    static float horizontalSpeed(const StepState& s) {
        return glm::length(Vec3(s.velocity.x, 0, s.velocity.z));
    }

    StepRecorder* recorder = nullptr;
};

}  // namespace

TEST_F(Sections, ASprintDrivesTheBallAlongTheRigUntilBallStopReleasesIt) {
    EventLog log;
    log.listen(EventName::gameWin);
    log.listen(EventName::ballDie);
    rollFrom(2, 4);
    const float pieceZ = controller->_curLevel->position().z;
    runUntil([&] { return !ball().SprintBool; }, 5);
    // A steering drag sideways all through the sprint: it must not steer.
    engine::Vec2 pointer{540, 900};
    input->press(pointer);
    runUntil(
        [&] {
            pointer.x += 20;
            input->move(pointer);
            return ball().SprintBool;
        },
        5);
    input->release();
    runUntil([&] { return !log.events.empty(); }, 20);

    const int sprintStart = firstStep([](const StepState& s) { return !s.sprint; });
    ASSERT_GE(sprintStart, 0) << "the Sprint gate was never entered";
    const int sprintEnd = firstStep([](const StepState& s) { return s.sprint; }, sprintStart);
    ASSERT_GT(sprintEnd, sprintStart) << "the Ball_Stop gate was never entered";
    const auto& steps = recorder->steps;
    EXPECT_NEAR(steps[sprintStart].position.z - pieceZ, 12, 1.5f) << "the sprint starts at its gate";
    EXPECT_NEAR(steps[sprintEnd].position.z - pieceZ, 26, 2.5f) << "and ends at Ball_Stop";

    for (int i = sprintStart; i < sprintEnd; ++i) {
        SCOPED_TRACE(i);
        const StepState& s = steps[i];
        ASSERT_FALSE(s.gravity) << "gravity is off in the sprint";
        ASSERT_TRUE(s.spin) << "a plain sprint does not spin";
        EXPECT_NEAR(s.position.x, steps[sprintStart].position.x, 0.1f) << "the drag does not steer";
        EXPECT_NEAR(s.position.y, 0.55f, 0.05f) << "the down force holds the ball on the floor";
    }
    // Pushed along the rig: 10000 N on 200 kg, a rolling ball takes 5/7 of it as speed.
    const float gained = horizontalSpeed(steps[sprintEnd - 1]) - horizontalSpeed(steps[sprintStart]);
    const float seconds = (sprintEnd - 1 - sprintStart) * 0.02f;
    EXPECT_NEAR(gained / seconds, 50.0f * 5 / 7, 6) << "acceleration in m/s²";
    EXPECT_GT(steps[sprintEnd - 1].fieldOfView, 97) << "the view widens toward 100 at sprint speed";

    // Released: gravity back on, and the push along the camera's forward adds about 30 m/s
    // (300000 N for one step), partly into the floor because the camera looks down at the ball.
    const StepState& released = steps[sprintEnd];
    EXPECT_TRUE(released.gravity);
    EXPECT_GT(horizontalSpeed(steps[sprintEnd + 1]) - horizontalSpeed(released), 15);

    // The run goes on to piece 3's gate: the finish, with the view back at 90.
    ASSERT_EQ(log.events.size(), 1u) << "the ball is at z = " << ballNode().position().z;
    EXPECT_EQ(log.events[0].first, EventName::gameWin);
    EXPECT_EQ(ball().fieldOfView(), 90);
    log.forget(EventName::gameWin);
    log.forget(EventName::ballDie);
}

TEST_F(Sections, ASpinningSprintRollsTheRigAndTheBallAroundTheTube) {
    assets.copyPiece(1, 4, {0, -6, 440});
    EventLog log;
    log.listen(EventName::gameWin);
    log.listen(EventName::ballDie);
    rollFrom(3, 4);
    const engine::Node& piece = *controller->_curLevel;
    const Vec3 tubeAxis = piece.position() + Vec3(0, 3, 0);  // the tube's centre line, along +z
    const float pieceZ = piece.position().z;
    runUntil([&] { return !log.events.empty(); }, 20);

    const int spinStart = firstStep([](const StepState& s) { return !s.spin; });
    ASSERT_GE(spinStart, 0) << "the Rotate gate was never entered";
    const int spinEnd = firstStep([](const StepState& s) { return s.sprint; }, spinStart);
    ASSERT_GT(spinEnd, spinStart + 20) << "the Ball_Stop gate was never entered";
    const auto& steps = recorder->steps;
    EXPECT_FALSE(steps[spinStart].sprint) << "a spinning section is a sprint";
    EXPECT_NEAR(steps[spinEnd].position.z - pieceZ, 58, 3) << "released at the tube's end";

    float widest = 0;  // how far round the tube the ball got, degrees from the bottom
    for (int i = spinStart + 1; i < spinEnd; ++i) {
        SCOPED_TRACE(i);
        const StepState& s = steps[i];
        const StepState& before = steps[i - 1];
        // Both the rig and the ball model roll 3 degrees each step, the rig's heading stays.
        ASSERT_NEAR(engine::deltaAngle(before.rigRoll, s.rigRoll), -3, 0.01f);
        ASSERT_NEAR(engine::deltaAngle(before.modelRoll, s.modelRoll), -3, 0.01f);
        ASSERT_NEAR(engine::deltaAngle(steps[spinStart].rigEuler.y, s.rigEuler.y), 0, 0.01f);
        ASSERT_FALSE(s.gravity);
        const Vec3 off = s.position - tubeAxis;
        ASSERT_LT(glm::length(Vec3(off.x, off.y, 0)), 3.0f) << "the ball stays inside the tube";
        if (s.position.z - pieceZ > 20)
            widest = std::max(widest, engine::angle(Vec3(0, -1, 0), glm::normalize(Vec3(off.x, off.y, 0))));
    }
    // The down force turns with the rig, so the ball rides up the tube's wall.
    EXPECT_GT(widest, 90);

    // Released: normal control, gravity, and after the 0.5 s turn the rig and the model are
    // upright again with the heading the sprint began with.
    EXPECT_TRUE(steps[spinEnd].spin);
    EXPECT_TRUE(steps[spinEnd].gravity);
    const int settled = spinEnd + 26;
    ASSERT_LT(settled, static_cast<int>(steps.size()));
    EXPECT_NEAR(steps[settled].rigRoll, 0, 1);
    EXPECT_NEAR(steps[settled].modelRoll, 0, 1);
    EXPECT_NEAR(engine::deltaAngle(steps[spinStart].rigEuler.y, steps[settled].rigEuler.y), 0, 5);

    ASSERT_FALSE(log.events.empty()) << "the ball is at " << ballNode().position().z - pieceZ;
    EXPECT_EQ(log.events[0].first, EventName::gameWin) << "the run goes on to piece 4's gate";
    log.forget(EventName::gameWin);
    log.forget(EventName::ballDie);
}
