// Bumpers, launch pads, wind and magnets on real Bullet bodies: each push measured as the
// velocity it leaves on the ball.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/props/PushPullProps.h"
#include "tests/game/props/prop_scene.h"

using namespace game;
using engine::Vec3;
using game::test::caseName;
using game::test::PropScene;

namespace {

engine::Rigidbody& ballBody(PropScene& s) {
    return *s.ball().getComponent<engine::Rigidbody>();
}

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

// The ball rolls into a bumper post from several sides (no restitution of its own): it leaves
// along the line from the post to where it touched, at the bumper's speed, with no vertical part.
TEST(SpringBumper, ThrowsTheBallAwayFromItselfAtItsSpeed) {
    struct Case {
        Vec3 from;  // the ball's start, relative to the post
        float speed;
    };
    for (const Case c : {Case{{-2, 0, 0}, 6}, Case{{0, 0, 2}, 12}, Case{{1.5f, 0, -1.5f}, 8}}) {
        PropScene s(caseName() + std::to_string(c.speed));
        SCOPED_TRACE(c.speed);
        engine::Node& post = s.scene.createNode("Spring");
        post.addChild("Model");
        auto& collider = post.addComponent<engine::CylinderCollider>();
        collider.setRadius(0.6f);
        collider.setHeight(2);
        s.place<Spring>(post, [&](Spring& sp) { sp.speed = c.speed; });
        s.putBall(c.from);
        ballBody(s).setVelocity(-engine::normalized(c.from) * 2.0f);
        s.run(1.0);
        const Vec3 v = ballBody(s).velocity();
        EXPECT_NEAR(glm::length(flat(v)), c.speed, 0.5f);
        EXPECT_GT(glm::dot(engine::normalized(flat(v)), engine::normalized(c.from)), 0.98f)
            << "away from the post";
        EXPECT_NEAR(v.y, 0, 0.05f);
        EXPECT_EQ(s.plays("SpringClip"), 1);
    }
}

TEST(SpringBumper, ABallStraightAboveGetsNoSidewaysThrow) {
    PropScene s(caseName());
    engine::Node& post = s.scene.createNode("Spring");
    post.addComponent<engine::BoxCollider>().setSize({1, 1, 1});
    s.place<Spring>(post, [](Spring& sp) { sp.speed = 10; });
    s.putBall({0, 1.6f, 0});
    ballBody(s).setVelocity({0, -3, 0});
    s.run(0.5);
    EXPECT_EQ(s.plays("SpringClip"), 1);
    EXPECT_LT(glm::length(flat(ballBody(s).velocity())), 0.05f);
}

// The same velocity change for a light and a heavy ball.
TEST(LaunchPad, AddsItsVelocityChangeWhateverTheMass) {
    for (const float mass : {1.0f, 200.0f}) {
        PropScene s(caseName() + std::to_string(static_cast<int>(mass)));
        SCOPED_TRACE(mass);
        engine::Node& pad = s.scene.createNode("Obj_Spring");
        PropScene::addTriggerBox(pad, {2, 1, 2});
        Obj_Spring& spring = s.place<Obj_Spring>(pad, [](Obj_Spring& o) { o.addForce = {0, 6, 4}; });
        ballBody(s).setMass(mass);
        s.putBall({0, 0, -3});
        ballBody(s).setVelocity({0, 0, 1});
        s.run(0.1);
        EXPECT_FALSE(spring._rigidbody) << "not before the ball enters";
        s.putBall({0, 0, 0});
        ballBody(s).setVelocity({0, 0, 1});
        s.run(0.05);
        EXPECT_LT(glm::distance(ballBody(s).velocity(), Vec3(0, 6, 5)), 0.05f);
        EXPECT_EQ(spring._rigidbody.get(), &ballBody(s));
        EXPECT_EQ(s.plays("Elasticforce"), 1);
    }
}

// An updraft lifts for ever, in proportion to the step and inversely to the mass.
TEST(WindZone, UpdraftPushesStraightUpInverselyToTheMass) {
    for (const float mass : {2.0f, 4.0f}) {
        PropScene s(caseName() + std::to_string(static_cast<int>(mass)));
        engine::Node& wind = s.scene.createNode("Wind");
        PropScene::addTriggerBox(wind, {4, 40, 4});
        s.place<Wind>(wind, [](Wind& w) {
            w.speed = 10;
            w.isGoUp = true;
        });
        ballBody(s).setMass(mass);
        s.putBall({0, 0, 0});
        s.run(0.2);
        const float vy = ballBody(s).velocity().y;
        s.run(1.0);
        EXPECT_NEAR(ballBody(s).velocity().y - vy, 10 / mass, 0.05f);
        EXPECT_LT(glm::length(flat(ballBody(s).velocity())), 1e-3f);
        EXPECT_EQ(s.plays("FengClip"), 1) << "heard on entering an updraft";
    }
}

// Calm 1 s, gust 0.5 s: the ball pushed away from the zone's origin, sideways only, during the
// gust; the wind effect shown only then; the sound only for an entry during a gust.
TEST(WindZone, GustsBlowSidewaysBetweenCalms) {
    PropScene s(caseName());
    engine::Node& wind = s.scene.createNode("Wind");
    wind.setPosition({-3, 0, 0});
    PropScene::addTriggerBox(wind, {24, 6, 6});
    engine::Node& effect = wind.addChild("fengfx");
    effect.setActive(false);
    Wind& w = s.place<Wind>(wind, [](Wind& z) {
        z.speed = 2;
        z.time_interval = 1;
        z.time_length = 0.5f;
    });
    s.putBall({0, 1, 0});  // 3 m to the wind's right, a little up
    struct Row {
        double t;
        bool gust;
        float vx;  // m/s the ball has gained (mass 1, force 2, along +x only)
    };
    for (const Row row : {Row{0.9, false, 0}, Row{1.25, true, 0.5f}, Row{1.7, false, 1.0f},
                          Row{2.4, false, 1.0f}, Row{2.75, true, 1.5f}, Row{3.2, false, 2.0f}}) {
        s.runTo(row.t);
        EXPECT_EQ(!w.isCD, row.gust) << "t=" << row.t;
        EXPECT_EQ(effect.activeSelf(), row.gust) << "t=" << row.t;
        EXPECT_NEAR(ballBody(s).velocity().x, row.vx, 0.15f) << "t=" << row.t;
        EXPECT_NEAR(ballBody(s).velocity().y, 0, 1e-3f) << "t=" << row.t;
    }
    EXPECT_EQ(s.plays("FengClip"), 0) << "the ball was in the zone before the gusts rose";

    // Leave, then enter during a calm (silent) and during a gust (heard).
    s.putBall({0, 30, 0});
    s.runTo(3.7);
    s.putBall({0, 1, 0});
    s.run(0.05);
    EXPECT_EQ(s.plays("FengClip"), 0);
    s.putBall({0, 30, 0});
    s.runTo(4.25);
    ASSERT_FALSE(w.isCD);
    s.putBall({0, 1, 0});
    s.run(0.05);
    EXPECT_EQ(s.plays("FengClip"), 1);
}

TEST(WindZone, NoGustWithoutACalmInterval) {
    PropScene s(caseName());
    engine::Node& wind = s.scene.createNode("Wind");
    PropScene::addTriggerBox(wind, {12, 6, 6});
    Wind& w = s.place<Wind>(wind, [](Wind& z) {
        z.speed = 5;
        z.time_interval = 0;
        z.time_length = 1;
    });
    s.putBall({2, 0, 0});
    s.run(3);
    EXPECT_TRUE(w.isCD);
    EXPECT_LT(glm::length(ballBody(s).velocity()), 1e-3f);
}

// The pull is friction × the distance from the centre, toward it: none at the centre, twice as
// strong twice as far. Mass 100, friction 50: a velocity of 0.1 m/s per metre after 0.2 s.
TEST(MagnetPull, PullsTowardItsCentreInProportionToTheDistance) {
    for (const Vec3 offset : {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 0, -2}, Vec3{2, 1, 2}}) {
        PropScene s(caseName() + std::to_string(glm::length(offset)));
        engine::Node& magnet = s.scene.createNode("Magnetic");
        magnet.setPosition({5, 0, 5});
        PropScene::addTriggerBox(magnet, {10, 10, 10});
        engine::Node& centre = magnet.addChild("Dc");
        centre.setLocalPosition({0, 1, 0});
        s.place<Magnetic>(magnet, [](Magnetic& m) { m.friction = 50; });
        ballBody(s).setMass(100);
        s.putBall(centre.position() + offset);
        s.run(0.2);
        const Vec3 expected = -offset * 0.1f;
        EXPECT_LT(glm::distance(ballBody(s).velocity(), expected), 0.01f + 0.1f * glm::length(expected))
            << "offset " << offset.x << "," << offset.y << "," << offset.z;
    }
}
