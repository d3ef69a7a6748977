// The carriers on a real Bullet world with a player ball (gravity on, its camera rig attached):
// the shuttle block's boarding window, carry, hand-back and re-arming, and the saucer's
// pick-up, flight, set-down and the two leavings before it flies home.
#include <gtest/gtest.h>

#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/play/Player_Ball.h"
#include "game/props/BallCarriers.h"
#include "tests/game/props/prop_scene.h"

using namespace game;
using engine::Vec3;
using game::test::caseName;
using game::test::PropScene;

namespace {

struct Course {
    PropScene s;
    Player_Ball* player = nullptr;
    engine::Node* rig = nullptr;
    engine::Rigidbody* body = nullptr;

    explicit Course(const std::string& name) : s(name) {
        // Floors before (z < 0) and after (z > 10) a hole.
        for (const float z : {-5.0f, 15.0f}) {
            engine::Node& floor = s.scene.createNode("Floor");
            floor.setPosition({0, -0.5f, z});
            floor.addComponent<engine::BoxCollider>().setSize({6, 1, 10});
        }
        rig = &s.scene.createNode("CameraRoot");
        rig->addChild("Camera");
        engine::Node& ball = s.ball();
        body = ball.getComponent<engine::Rigidbody>();
        body->setUseGravity(true);
        player = &ball.addComponent<Player_Ball>();
        player->_cameraRoot = engine::NodeRef(rig);
    }
    bool carried() const { return body->isKinematic(); }
};

// Shuttle legs of 1 s, pauses of 1.5 s: out 0-1, parked far 1-2.5, home 2.5-3.5, resting at the
// start (the boarding window) 3.5-5.
MoveBlock& placeBlock(Course& c, bool carrier, engine::Node*& block, engine::Node*& go, engine::Node*& wait) {
    engine::Node& holder = c.s.scene.createNode("Crossing");
    holder.setPosition({0, 0, 0});
    block = &holder.addChild("MoveBlock");
    block->setLocalPosition({0, -0.3f, 1.6f});
    block->addComponent<engine::BoxCollider>().setSize({3, 0.6f, 3});
    go = &block->addChild("Going");
    wait = &block->addChild("Await");
    return c.s.place<MoveBlock>(*block, [&](MoveBlock& m) {
        m.speed = 1;
        m.stopTime = 1.5f;
        m.EndPosition = {0, -0.3f, 8.4f};
        m.IsPlayer = carrier;
        m.Going = engine::NodeRef(go);
        m.await = engine::NodeRef(wait);
    });
}

}  // namespace

TEST(MoveBlockShuttle, ShowsWaitWhileAwayAndGoWhileHome) {
    Course c(caseName());
    engine::Node *block, *go, *wait;
    placeBlock(c, false, block, go, wait);
    struct Row {
        double t;
        float z;
        bool going;
    };
    for (const Row row : {Row{0.5, 5.0f, false}, Row{2.0, 8.4f, false}, Row{3.0, 5.0f, false},
                          Row{4.0, 1.6f, true}, Row{5.5, 5.0f, false}}) {
        c.s.runTo(row.t);
        EXPECT_NEAR(block->localPosition().z, row.z, 0.05f) << "t=" << row.t;
        EXPECT_EQ(go->activeSelf(), row.going) << "t=" << row.t;
        EXPECT_EQ(wait->activeSelf(), !row.going) << "t=" << row.t;
    }
}

// Boards in the window at the start, is drawn onto the block and carried five seconds to the far
// end with free look on and the rig turned toward the end, and rolls on under physics there.
TEST(MoveBlockCarry, CarriedBallArrivesAtTheFarEndAndGetsPhysicsBack) {
    Course c(caseName());
    engine::Node *block, *go, *wait;
    MoveBlock& m = placeBlock(c, true, block, go, wait);
    c.s.runTo(3.6);
    c.s.putBall({0, 0.6f, 1.6f});
    c.s.run(0.3);
    ASSERT_TRUE(c.carried()) << "picked up while resting at the start";
    EXPECT_FALSE(m.IsMove);
    const double pickedUp = c.s.now();
    c.s.run(0.6);
    EXPECT_TRUE(c.player->IsFreemovingperspective);
    EXPECT_TRUE(go->activeSelf()) << "the signs keep their state from the pick-up";
    c.s.run(2.0);
    EXPECT_NEAR(c.s.ball().position().y - block->position().y, 1.3f, 0.15f) << "held above the block";
    EXPECT_NEAR(c.s.ball().position().z, block->position().z, 0.6f);
    const Vec3 toEnd = engine::normalized(Vec3{0, 0, 8.4f} - c.rig->position());
    EXPECT_GT(glm::dot(c.rig->forward(), toEnd), 0.95f) << "the rig looks at the far end";

    c.s.runTo(pickedUp + 0.5 + 5.1);
    EXPECT_NEAR(block->localPosition().z, 8.4f, 0.01f);
    EXPECT_FALSE(c.carried());
    EXPECT_FALSE(c.player->IsFreemovingperspective);
    EXPECT_FALSE(m.IsPlayer);
    c.s.run(1.0);
    EXPECT_NEAR(block->localPosition().z, 8.4f, 0.01f) << "parked while the ball is on it";
    EXPECT_NEAR(c.s.ball().position().y, 0.55f, 0.1f) << "resting on the parked block";

    // Rolling off onto the far floor re-arms it: home by the return leg, then shuttling again.
    c.body->setVelocity({0, 0, 5});
    c.s.run(1.0);
    EXPECT_TRUE(m.IsPlayer);
    EXPECT_TRUE(m.IsMove);
    c.s.run(1.0);
    EXPECT_NEAR(block->localPosition().z, 1.6f, 0.05f);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_GT(c.s.ball().position().z, 10.5f);
    EXPECT_FALSE(c.carried());
}

// Away from its start the block only carries the ball as a floor does; a shuttle-only block
// never picks it up at all.
TEST(MoveBlockCarry, NoPickUpAwayFromTheStartOrWithoutCarrierMode) {
    {
        Course c(caseName() + "away");
        engine::Node *block, *go, *wait;
        MoveBlock& m = placeBlock(c, true, block, go, wait);
        c.s.runTo(1.2);
        c.s.putBall({0, 0.6f, 8.4f});
        c.s.runTo(2.4);
        EXPECT_NEAR(c.s.ball().position().y, 0.55f, 0.1f) << "resting on the parked block";
        EXPECT_FALSE(c.carried());
        EXPECT_TRUE(m.IsMove);
    }
    {
        Course c(caseName() + "shuttle");
        engine::Node *block, *go, *wait;
        placeBlock(c, false, block, go, wait);
        c.s.runTo(3.6);
        c.s.putBall({0, 0.6f, 1.6f});
        c.s.run(1.0);
        EXPECT_FALSE(c.carried());
        EXPECT_NEAR(c.s.ball().position().y, 0.5f, 0.05f) << "resting on the block";
    }
}

namespace {

// Root 1 m above the floor with its trigger, the dish (child 0) above, the pad (child 1) on the
// floor; it flies 10 m along in 2 s.
UFOMove& placeSaucer(Course& c, engine::Node*& saucer, engine::Node*& pad) {
    engine::Node& holder = c.s.scene.createNode("Crossing");
    saucer = &holder.addChild("UFOMove");
    saucer->setLocalPosition({0, 1, -2});
    PropScene::addTriggerBox(*saucer, {2.5f, 2, 2.5f});
    saucer->addChild("Dish").setLocalPosition({0, 5, 0});
    pad = &saucer->addChild("Pad");
    pad->setLocalPosition({0, -0.9f, 0});
    return c.s.place<UFOMove>(*saucer, [](UFOMove& u) {
        u.speed = 2;
        u.EndPosition = {0, 1, 13};
    });
}

}  // namespace

TEST(UFOMoveCarry, LiftsFliesAndSetsTheBallDownThenFliesHomeAtTheSecondLeaving) {
    Course c(caseName());
    engine::Node *saucer, *pad;
    UFOMove& u = placeSaucer(c, saucer, pad);
    c.s.putBall({0, 0.55f, -2});
    c.s.run(0.1);
    ASSERT_TRUE(c.carried());
    EXPECT_FALSE(u.IsOver);
    // Drawn to the pad (0.5 s), lifted with the pad to the root (2 s).
    c.s.run(1.5);
    EXPECT_EQ(c.player->cameraStartPos, Vec3(0, 5, -8));
    c.s.runTo(2.5);
    EXPECT_NEAR(pad->localPosition().y, 0, 0.02f);
    EXPECT_NEAR(c.s.ball().position().y, 1 + 3, 0.2f) << "high above the lifted pad";
    // Flight (2 s) toward the far point, the rig turned to it.
    c.s.runTo(3.8);
    EXPECT_NEAR(c.s.ball().position().y, 1 + 2.5f, 0.2f);
    EXPECT_GT(saucer->localPosition().z, 1.0f);
    EXPECT_GT(c.rig->forward().z, 0.9f);
    // Set-down (2 s) and release.
    c.s.runTo(6.7);
    EXPECT_NEAR(saucer->localPosition().z, 13, 0.01f);
    EXPECT_FALSE(c.carried());
    EXPECT_FALSE(u.IsMoveOver);
    EXPECT_EQ(c.player->cameraStartPos, Vec3(0, 3, -4));
    c.s.run(0.6);
    EXPECT_NEAR(c.s.ball().position().z, 13, 0.3f) << "set down on the far floor";
    EXPECT_NEAR(c.s.ball().position().y, 0.55f, 0.1f);

    // The first leaving only arms the return; entering again does nothing; the second leaving
    // sends the saucer home, where it can pick the ball up again.
    c.s.putBall({0, 0.55f, 17});
    c.s.run(0.5);
    EXPECT_TRUE(u.IsMoveOver);
    EXPECT_FALSE(u.Isbool);
    EXPECT_NEAR(saucer->localPosition().z, 13, 0.01f) << "parked after one leaving";
    c.s.putBall({0, 0.55f, 13});
    c.s.run(0.5);
    EXPECT_FALSE(c.carried()) << "no pick-up while parked";
    c.s.putBall({0, 0.55f, 17});
    c.s.run(0.7);
    EXPECT_NEAR(saucer->localPosition().z, -2, 0.01f) << "home";
    EXPECT_TRUE(u.IsMoveOver && u.IsOver && u.Isbool);
    c.s.putBall({0, 0.55f, -2});
    c.s.run(0.1);
    EXPECT_TRUE(c.carried()) << "a new pick-up once home";
}
