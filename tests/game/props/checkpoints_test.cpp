// Checkpoints and size changers taken by the ball on a real Bullet world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/core/Common.h"
#include "game/core/EventMgr.h"
#include "game/core/EventName.h"
#include "game/core/LoadMgr.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/play/Game_Scene.h"
#include "game/play/Player_Ball.h"
#include "game/props/Checkpoints.h"
#include "game/ui/TipsUIPanel.h"
#include "tests/game/props/prop_scene.h"

using namespace game;
using engine::Vec3;
using game::test::angleBetween;
using game::test::caseName;
using game::test::EventLog;
using game::test::PropScene;

namespace {

// Far outside the trigger of each spot used below; parking the ball here first makes a later
// placement on a spot a fresh entry.
constexpr Vec3 kAway{0, 1, 60};

// A checkpoint spot under a turned parent, so that its world and local rotations differ.
engine::Node& checkpointSpot(PropScene& s, const char* name) {
    engine::Node& root = s.scene.createNode("ResetRoot");
    root.setPosition({10, 2, 5});
    // The parent's 45 degrees and the spot's own 90 add up to a world yaw of 135, while the local
    // yaw stays 90. The two checkpoint tests tell by these numbers which rotation was stored.
    root.setLocalEulerAngles({0, 45, 0});
    engine::Node& spot = root.addChild(name);
    spot.setLocalPosition({0, 0, 4});
    spot.setLocalEulerAngles({0, 90, 0});
    PropScene::addTriggerBox(spot, {3, 2.5f, 1.5f});
    return spot;
}

}  // namespace

TEST(SkyCheckpoint, MovesTheRespawnPoseGivesALifeCappedAtFiveAndSaves) {
    struct Case {
        int hpBefore, hpAfter;
    };
    for (const Case c : {Case{3, 4}, Case{5, 5}}) {
        PropScene s(caseName() + std::to_string(c.hpBefore));
        EventLog collected;
        // The handler points at the local `collected`, so the same object and method pair is
        // removed again at the end of the loop body, before `collected` goes out of scope.
        EventMgr::Instance().AddListener(EventName::PlayerCollect, event_handler(&collected, &EventLog::On));
        s.putBall(kAway);
        PlayerPrefsMgr::Instance().Hp = c.hpBefore;

        // The test owns the controller through this pointer and hands the checkpoint only a Ref to
        // it, so it has to stay in scope until the last check.
        auto controller = std::make_shared<Game_Scene>();
        // A start value that differs from the expected pose, so the position check below cannot
        // pass on an untouched field.
        controller->_ballStartPos = {1, 1, 1};
        engine::Node& spot = checkpointSpot(s, "Spot");
        engine::Node& marker = spot.addChild("Ball_Skin0(Clone)");
        marker.setLocalPosition({0, 1, 0});
        ResetBall& checkpoint = s.place<ResetBall>(spot, [&](ResetBall& r) {
            r._Game_Scene = engine::Ref<Game_Scene>(controller.get());
            r._ball = marker;
        });

        s.run(0.5);
        // Half a second at 300 degrees a second gives 150. A marker turning the other way would
        // stand at 210, which is 60 degrees off and well outside the tolerance.
        EXPECT_LE(angleBetween(marker.localRotation(), engine::fromEuler({0, 150, 0})), 2.0f)
            << "the marker turns 300 degrees a second about its own y";

        s.putBall(spot.position());
        s.run(0.05);
        SCOPED_TRACE(c.hpBefore);
        EXPECT_TRUE(checkpoint.isGet);
        EXPECT_EQ(s.plays("spawnPoint"), 1);
        EXPECT_NEAR(glm::distance(controller->_ballStartPos, spot.position() + Vec3(0, 0.6f, 0)), 0, 1e-4f);
        // Compared as rotations rather than as Euler triples, because different triples can
        // describe the same rotation.
        EXPECT_LE(angleBetween(engine::fromEuler(controller->_ballStartRot), engine::fromEuler({0, 135, 0})),
                  0.01f)
            << "the world rotation of the spot";
        EXPECT_EQ(PlayerPrefsMgr::Instance().Hp, c.hpAfter);
        // The default of -1 matches neither expected value, so a key that was never written fails
        // the check.
        EXPECT_EQ(s.settings->store().getInt("Hp", -1), c.hpAfter) << "saved with the whole profile";
        // An ASSERT, because the next check reaches into child 0 of the panel.
        ASSERT_EQ(s.scene.find("UIPanel")->childCount(), 1u);
        EXPECT_EQ(s.scene.find("UIPanel")->child(0)->getComponent<TipsUIPanel>()->type, 2)
            << "the \"GetHp\" toast";
        EXPECT_EQ(collected.args, std::vector<std::string>{"HP"});
        s.run(0.05);
        EXPECT_FALSE(checkpoint._ball) << "the marker is gone";

        // Taken once: the trigger stays, the ball is ignored from then on.
        PlayerPrefsMgr::Instance().Hp = 2;
        // With the position zeroed and Hp at 2, a second pick-up would show in both. Hp left at 5
        // would hide it behind the cap.
        controller->_ballStartPos = {0, 0, 0};
        // The ball has to leave and come back, since staying inside the trigger would not count as
        // a second entry.
        s.putBall(kAway);
        s.run(0.05);
        s.putBall(spot.position());
        s.run(0.05);
        EXPECT_EQ(PlayerPrefsMgr::Instance().Hp, 2);
        EXPECT_EQ(controller->_ballStartPos, Vec3(0, 0, 0));
        EXPECT_EQ(collected.args.size(), 1u);
        EventMgr::Instance().RemoveListener(EventName::PlayerCollect,
                                            event_handler(&collected, &EventLog::On));
    }
}

TEST(WaterCheckpoint, MovesTheRespawnPoseWithTheLocalRotationAndNothingElse) {
    PropScene s(caseName());
    EventLog collected;
    EventMgr::Instance().AddListener(EventName::PlayerCollect, event_handler(&collected, &EventLog::On));
    s.putBall(kAway);
    PlayerPrefsMgr::Instance().Hp_water = 3;
    auto controller = std::make_shared<engine::Component>();
    // The checkpoint gets the addresses of these two locals and writes the respawn pose through
    // them, so a bare Component is enough as the controller.
    Vec3 startPos{0}, startRot{0};
    engine::Node& spot = checkpointSpot(s, "Resurgence");
    Resurgence& checkpoint = s.place<Resurgence>(spot, [&](Resurgence& r) {
        r._gameRootCtrl = RespawnPose{engine::Ref<engine::Component>(controller.get()), &startPos, &startRot};
    });
    s.run(0.1);
    s.putBall(spot.position());
    s.run(0.05);
    EXPECT_TRUE(checkpoint._isEat);
    EXPECT_NEAR(glm::distance(startPos, spot.position() + Vec3(0, 0.5f, 0)), 0, 1e-4f);
    // Compared as a plain Euler triple, because the local angles are expected to arrive as they
    // were set on the spot.
    EXPECT_NEAR(glm::distance(startRot, Vec3(0, 90, 0)), 0, 1e-3f)
        << "local (0, 90, 0), not the world (0, 135, 0)";
    EXPECT_TRUE(s.audio->calls().empty()) << "no sound";
    EXPECT_EQ(s.scene.find("UIPanel")->childCount(), 0u) << "no toast";
    EXPECT_TRUE(collected.args.empty());
    EXPECT_EQ(PlayerPrefsMgr::Instance().Hp_water, 3);

    // Taken once.
    startPos = Vec3(0);
    s.putBall(kAway);
    s.run(0.05);
    s.putBall(spot.position());
    s.run(0.05);
    EXPECT_EQ(startPos, Vec3(0));
    EventMgr::Instance().RemoveListener(EventName::PlayerCollect, event_handler(&collected, &EventLog::On));
}

TEST(BallSizeChanger, ShowsTheWaterBallAtItsSizeAndHandsTheBallItsForm) {
    struct Case {
        int32_t ballType;
        float scale;
        const char* form;
    };
    for (const Case c : {Case{0, 1, "normalBall"}, Case{1, 0.7f, "smallBall"}, Case{2, 1.3f, "bigBall"}}) {
        PropScene s(caseName() + std::to_string(c.ballType));
        SCOPED_TRACE(c.ballType);
        EventLog forms;
        EventMgr::Instance().AddListener(EventName::gameUpdateBall, event_handler(&forms, &EventLog::On));
        s.putBall(kAway);
        engine::Node& follow = s.scene.createNode("Ball");
        Player_Ball& player = s.ball().addComponent<Player_Ball>();
        player._followBall = follow;
        player.StartInfo();

        engine::Node& piece = s.scene.createNode("Water_Level1");
        // The extra level matters: the display model is expected under the changer's grandparent,
        // here the piece, and not under ResetRoot.
        engine::Node& spot = piece.addChild("ResetRoot").addChild("Changer");
        spot.setLocalPosition({3, 0, 4});
        PropScene::addTriggerBox(spot, {2.5f, 2.5f, 2.5f});
        BallConversion& changer = s.place<BallConversion>(spot, [&c](BallConversion& b) {
            b.ballType = c.ballType;
            b.speed = 2;
        });
        // updateBall has not run yet, so `_ball` is empty and this visit must leave the changer
        // unused.
        s.putBall(spot.position());
        s.run(0.1);
        EXPECT_FALSE(changer._isEat) << "without a display model the changer ignores the ball";

        // Takes the ball out again before the model exists, so that the later placement is a new
        // entry with the model in place.
        s.putBall(kAway);
        s.run(0.05);
        changer.updateBall();
        ASSERT_TRUE(changer._ball);
        engine::Node& model = *changer._ball;
        EXPECT_EQ(model.parent(), &piece) << "a child of the changer's grandparent";
        EXPECT_NEAR(glm::distance(model.position(), spot.position() + Vec3(0, 2, 0)), 0, 1e-4f);
        EXPECT_NEAR(model.localScale().x, c.scale, 1e-5f);
        EXPECT_FALSE(model.find("_bodyRoot")->activeSelf());
        // A quarter of the 2 s turn: 82.5 degrees on top of the initial 30 gives 112.5, well
        // before the turn restarts.
        s.run(0.5);
        // From the skin's own 30 degrees to 360 in `speed` seconds, restarting: 165 degrees a second.
        EXPECT_LE(angleBetween(model.localRotation(), engine::fromEuler({0, 30 + 82.5f, 0})), 2.0f);

        changer.updateBall();
        s.run(0.05);
        // The two children are ResetRoot and one model; a leftover old model would make three.
        EXPECT_EQ(s.scene.find("Water_Level1")->childCount(), 2u) << "a rebuild replaces the old model";

        // Half a metre off centre, so that the later check on x proves the ball was moved over the
        // changer and did not simply start there.
        s.putBall(spot.position() + Vec3(0.5f, 0, 0));
        s.run(0.05);
        EXPECT_TRUE(changer._isEat);
        // The model is only hidden once taken, so `_ball` can still be dereferenced here.
        EXPECT_FALSE(changer._ball->activeSelf());
        EXPECT_EQ(changer._ballController.get(), &player);
        // Long enough for both the glide and the form change. Comparing the whole list afterwards
        // also proves that the form was sent exactly once.
        s.run(1.2);
        EXPECT_EQ(forms.args, std::vector<std::string>{c.form}) << "the ball changed to the changer's form";
        EXPECT_NEAR(s.ball().position().x, spot.position().x, 1e-3f) << "after gliding over the changer";
        EventMgr::Instance().RemoveListener(EventName::gameUpdateBall, event_handler(&forms, &EventLog::On));
        // This flag is static and outlives the scene, so it is cleared to keep one case from
        // affecting the next.
        Common::isGame = false;
    }
}
