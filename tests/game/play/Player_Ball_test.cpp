/*
 * Drives a single ball by writing its velocity, position or flags, runs frames, and reads back the
 * camera, the rig, the sounds or the events sent. Event checks go through an EventLog that starts
 * listening before the frames run and forgets its events before the test ends. Common::isGame, the
 * playing flag, lives outside the ball, so the tests that compare playing with not playing set it
 * for each pass.
 */
#include <gtest/gtest.h>

#include "game/core/AudionSoundMgr.h"
#include "game/core/EventName.h"
#include "tests/game/play/free_ball.h"

using namespace game;
using engine::Vec3;
using skytest::EventLog;
using skytest::FreeBall;

TEST_F(FreeBall, FieldOfViewHeadsForAHundredFromSpeedFifteen) {
    struct Case {
        float speed, from, target;
    } const cases[] = {{15, 90, 100}, {14.9f, 95, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        scene->find("Camera")->getComponent<engine::render::Camera>()->fieldOfView = c.from;
        body->setVelocity({0, 0, c.speed});
        untilStep();
        // One physics step moves the view by speed times the 0.02 s step times a rate, 0.5 toward
        // 100 and 0.3 toward 90. At speed 15 that is 0.15 of the way from 90, so 91.5; at 14.9 it
        // is 0.0894 of the way from 95, about 94.55.
        const float fraction = c.speed * 0.02f * (c.target == 100 ? 0.5f : 0.3f);
        EXPECT_NEAR(fov(), c.from + (c.target - c.from) * fraction, 1e-3);
    }
}

TEST_F(FreeBall, BallAnimIsSentEveryPhysicsStepPlayingOrNot) {
    EventLog log;
    log.listen(EventName::Ball_Anim);
    for (bool playing : {true, false}) {
        Common::isGame = playing;
        log.events.clear();
        body->setVelocity(Vec3(0));
        // Read with no frame since the log was cleared, so that events and steps are counted over
        // the same span.
        const int64_t before = scene->time().physicsStepCount;
        frame(30);
        ASSERT_EQ(log.count(EventName::Ball_Anim), scene->time().physicsStepCount - before);
        for (const auto& e : log.events) EXPECT_EQ(e.second, "null") << "no thrust at rest";
        log.events.clear();
        body->setVelocity({0, 0, 6});
        frame(3);
        ASSERT_FALSE(log.events.empty());
        EXPECT_EQ(log.events.back().second, EventName::Open_Ball_Fire);
    }
    // Nothing under the ball: the shell opens after 0.3 s without floor contact.
    ball->isGround = false;
    log.events.clear();
    frame(24);
    // Ball_Anim keeps arriving on each step, so the open message is counted by itself: it must
    // come once and not repeat while the ball stays off the floor.
    int opened = 0;
    for (const auto& e : log.events) opened += e.second == EventName::Open_Ball_Anim;
    EXPECT_EQ(opened, 1);
    log.forget(EventName::Ball_Anim);
}

TEST_F(FreeBall, AtRestTheRigDoesNotTurn) {
    rig->setEulerAngles({0, 30, 0});
    frame(30);
    EXPECT_NEAR(rig->eulerAngles().y, 30, 1e-3);
    body->setVelocity({5, 0, 0});
    frame(30);
    EXPECT_GT(rig->eulerAngles().y, 40) << "the rig turns toward the direction of travel";
}

TEST_F(FreeBall, AHardLandingOnTheCourseFloorSoundsByTheSpeedLost) {
    engine::Node& floor = scene->createNode("Floor");
    floor.setTag("Collision_path");
    floor.addComponent<engine::BoxCollider>().setSize({20, 1, 20});
    // Its top 0.1 m below the ball.
    floor.setPosition({0, 10.0f - 0.55f - 0.1f - 0.5f, 0});
    frame();
    body->setVelocity({0, -10, 0});
    frame(6);
    const AudionSoundMgr& audio = AudionSoundMgr::Instance();
    const engine::AudioSource* landing = nullptr;
    // The loop runs to the end, so the last matching slot is taken; slots without a clip are
    // passed over.
    for (const auto& slot : audio.sounds)
        if (slot->clip() && slot->clip()->name.find("ballcollision") != std::string::npos)
            landing = slot.get();
    ASSERT_NE(landing, nullptr);
    EXPECT_NEAR(landing->volume(), 0.5f, 0.02f);
}

TEST_F(FreeBall, DeathAndFinishAreSensedOnlyWhilePlaying) {
    EventLog log;
    log.listen(EventName::ballDie);
    log.listen(EventName::gameWin);
    struct Case {
        const char* collider;
        const char* tag;
        const char* event;
    } const cases[] = {{"DeadCollider", "Untagged", EventName::ballDie},
                       {"Saw", "broken", EventName::ballDie},
                       {"GateFloor", "Collision_path", EventName::gameWin}};
    for (const Case& c : cases) {
        for (bool playing : {false, true}) {
            SCOPED_TRACE(std::string(c.collider) + (playing ? " playing" : " not playing"));
            log.events.clear();
            Common::isGame = playing;
            body->setIsKinematic(false);
            // The part's top will be at 9.5 and the ball's bottom is at 10 - 0.55 = 9.45, so the
            // two overlap at once and no fall is needed.
            ballNode->setPosition({0, 10, 0});
            body->setVelocity(Vec3(0));
            engine::Node& part = scene->createNode(c.collider);
            part.setTag(c.tag);
            part.addComponent<engine::BoxCollider>().setSize({4, 1, 4});
            part.setPosition({0, 9.0f, 0});
            frame(4);
            EXPECT_EQ(log.count(c.event), playing ? 1 : 0);
            part.destroy();
            frame();
        }
    }
    log.forget(EventName::ballDie);
    log.forget(EventName::gameWin);
}
