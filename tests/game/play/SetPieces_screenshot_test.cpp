// The set pieces of the sky root in the real game scene, written for review to
// <build>/screenshots/setpiece_<moment>.png: the carrier launching its jets, the jets on patrol,
// the mecha's blade and gun attacks on a trap ahead of the ball.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/animator.h"
#include "engine/app/screenshot.h"
#include "game/core/EventName.h"
#include "game/props/AircraftCarrier.h"
#include "game/props/Mecha.h"
#include "tests/game/play/sky_course.h"

using namespace game;
using engine::Vec3;
using skytest::SkyCourse;

namespace {

class SetPieceShots : public SkyCourse {
protected:
    void SetUp() override {
        SkyCourse::SetUp();
    }
    // The frame after next, seen from `eye` toward `target` through the game's own camera.
    engine::ScreenshotResult shoot(const std::string& moment, Vec3 eye, Vec3 target) {
        game::Common::isGame = false;  // the camera rig stays where the shot puts it
        engine::Node& camera = *controller->_camera;
        camera.setPosition(eye);
        camera.lookAt(target);
        const auto folder = std::filesystem::path(ALTRIX_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        engine::ScreenshotRequest request;
        request.path = (folder / ("setpiece_" + moment + ".png")).string();
        request.frame = scene->time().frameCount + 2;
        return engine::renderHeadlessScreenshot(*scene, request);
    }
};

#define EXPECT_TAKEN(shot)                                                                           \
    if ((shot).status == engine::ScreenshotResult::Status::NoGraphics) GTEST_SKIP() << (shot).error; \
    ASSERT_EQ((shot).status, engine::ScreenshotResult::Status::Taken) << (shot).error

TEST_F(SetPieceShots, TheCarrierLaunchesItsJetsAndTheyPatrol) {
    build(1);
    startLevel();
    engine::Node& carrier = *controller->AircraftCarrier_;
    seconds(AircraftCarrier::kLaunchDelay + 0.3f);
    const Vec3 side =
        carrier.position() + carrier.right() * -150.0f + carrier.up() * 40.0f + carrier.forward() * 60.0f;
    auto launch = shoot("carrier_launch", side, carrier.position() + carrier.forward() * 60.0f);
    EXPECT_TAKEN(launch);

    seconds(14);
    engine::Node& jet = *carrier.find("Jet0");
    const Vec3 chase = jet.position() - jet.forward() * 45.0f + Vec3{0, 12, 0} + jet.right() * 20.0f;
    auto patrol = shoot("aircraft_patrol", chase, jet.position());
    EXPECT_TAKEN(patrol);

    auto fromCourse =
        shoot("carrier_from_course", controller->_ballStartPos + Vec3{0, 3, 0}, carrier.position());
    EXPECT_TAKEN(fromCourse);
}

TEST_F(SetPieceShots, TheMechaAttacksATrapAheadOfTheBall) {
    build(1);
    startLevel();
    const engine::Node& start = *controller->_startObj;
    engine::Node* trap = scene->instantiate(std::string("Props/Mecha"));
    ASSERT_NE(trap, nullptr);
    const Vec3 floor = controller->_ballStartPos - Vec3{0, 0.55f, 0} + start.forward() * 14.0f;
    trap->setPositionAndRotation(floor, engine::lookRotation(start.forward()));
    seconds(4.2f);  // placed, then ready
    auto& mecha = *controller->Mecha_Gaoda->getComponent<AnimEvent>();
    ASSERT_TRUE(mecha.IsOver);
    const Vec3 eye = floor - start.forward() * 16.0f + Vec3{0, 6, 0} + start.right() * 5.0f;

    EventMgr::Instance().Emit(EventName::MoveAttack_Dao, engine::NodeRef(trap));
    // The blade raised over the mecha's head, the top of the attack clip's wind-up.
    engine::Animator& clip = *mecha.animator;
    for (int i = 0; i < 180 && !(clip.currentState() == "Attack" && clip.stateTime() >= 0.4f); ++i) frame();
    auto windUp = shoot("mecha_blade_windup", eye, floor + Vec3{0, 5, 0});
    EXPECT_TAKEN(windUp);
    // Just after the blow of the attack clip.
    for (int i = 0; i < 120 && mecha.animator->getBool("IsAttack"); ++i) frame();
    auto strike = shoot("mecha_blade_strike", eye, floor + Vec3{0, 4, 0});
    EXPECT_TAKEN(strike);

    seconds(AnimEvent::kRecover + 0.5f);
    ASSERT_TRUE(mecha.IsOver);
    EventMgr::Instance().Emit(EventName::MoveAttack_JiGuan, engine::NodeRef(trap));
    seconds(AnimEvent::kJump + AnimEvent::kWindUp + 0.3f);
    auto gun = shoot("mecha_gun", eye, floor + Vec3{0, 4, 0} + start.forward() * 5.0f);
    EXPECT_TAKEN(gun);
}

}  // namespace

namespace {

// Each animated sky skin as the player sees it behind the ball, its shell open and its flame lit
// by the ball's own speed: setpiece_skin<i>_flight.png.
TEST_F(SetPieceShots, TheAnimatedSkinsReadAtPlayDistance) {
    for (const int skin : {1, 2, 3}) {
        SCOPED_TRACE(skin);
        TearDown();
        SetUp();
        game::PlayerPrefsMgr::Instance().NowPlayerBallSkin = skin;
        build(1);
        // Fast along the course: the ball itself lights the flame on every physics step.
        const Vec3 ahead = controller->_startObj->forward();
        EventMgr::Instance().Emit(EventName::Ball_Anim, std::string(EventName::Open_Ball_Anim));
        for (int i = 0; i < 12; ++i) {
            body().setVelocity(ahead * 8.0f);
            frame();
        }
        const Vec3 at = controller->_playerBall->position();
        auto shot =
            shoot("skin" + std::to_string(skin) + "_flight", at - ahead * 3.5f + Vec3{0, 1.3f, 0}, at);
        EXPECT_TAKEN(shot);
    }
}

}  // namespace
