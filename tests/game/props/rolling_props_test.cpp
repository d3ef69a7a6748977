// The dispenser and the loose props under real physics: release order, the catch plane's name
// and tag, the barrel's knock.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/props/RollingProps.h"
#include "tests/game/props/prop_scene.h"

using namespace game;
using engine::Vec3;
using game::test::caseName;
using game::test::PropScene;

namespace {

// Makes a ball as the dispenser expects to find it: a child of the dispenser, so its local
// position is measured from the release point, and inactive until its turn comes.
engine::Node& ironBall(engine::Node& dispenser, const std::string& name) {
    engine::Node& qiu = dispenser.addChild(name);
    qiu.setActive(false);
    qiu.addComponent<engine::SphereCollider>().setRadius(0.4f);
    qiu.addComponent<engine::Rigidbody>();
    qiu.addComponent<TieQiu>();
    return qiu;
}

}  // namespace

// Releases at 0.5, 1.5, 2.5, 3.5 … (times = 1): the balls in list order, then the first again,
// pulled back to the release point with its fall speed cleared.
TEST(IronBallDispenser, ReleasesItsBallsInRingOrder) {
    PropScene s(caseName());
    engine::Node& dispenser = s.scene.createNode("StoneQiu");
    // Nothing lies below, so released balls keep falling and their depth shows how long ago they
    // were let go.
    dispenser.setPosition({0, 50, 0});
    std::vector<engine::Node*> balls;
    for (const char* name : {"Qiu0", "Qiu1", "Qiu2"}) balls.push_back(&ironBall(dispenser, name));
    StoneQiu& stone = s.place<StoneQiu>(dispenser, [&](StoneQiu& d) {
        // The order of this list is the order of release.
        for (engine::Node* b : balls) d.qius.emplace_back(b);
        d.times = 1;
        d._times = 0.5f;
    });
    struct Row {
        double t;
        int released;  // the ball at the release point
        int32_t next;
    };
    // Each row looks 0.05 s after a release. The index of the next ball wraps after the last one:
    // at 2.55 ball 2 is out and next is 0.
    for (const Row& row :
         std::vector<Row>{{0.55, 0, 1}, {1.55, 1, 2}, {2.55, 2, 0}, {3.55, 0, 1}, {4.55, 1, 2}}) {
        s.runTo(row.t);
        engine::Node& fresh = *balls[static_cast<size_t>(row.released)];
        EXPECT_TRUE(fresh.activeSelf()) << "t=" << row.t;
        // In 0.05 s a ball dropped from rest falls about 0.012 m, well inside this tolerance.
        EXPECT_LT(glm::distance(fresh.localPosition(), Vec3(0)), 0.05f) << "t=" << row.t;
        // Gravity alone gives about 0.5 m/s in 0.05 s. Ball 0 comes round again at 3.5 after three
        // seconds of falling, so keeping its old speed of nearly 30 m/s would fail here.
        EXPECT_LT(engine::magnitude(fresh.getComponent<engine::Rigidbody>()->velocity()), 0.6f)
            << "t=" << row.t << ": released at rest";
        EXPECT_EQ(stone.qiu_int, row.next) << "t=" << row.t;
        for (size_t i = 0; i < balls.size(); ++i) {
            // Skips the ball just released and those still waiting for their first turn. The one
            // before it has fallen for 1.05 s, about 5 m, far past the limit below.
            if (static_cast<int>(i) == row.released || !balls[i]->activeSelf()) continue;
            EXPECT_LT(balls[i]->localPosition().y, -1.0f) << "t=" << row.t << " ball " << i << " is falling";
        }
    }
}

TEST(IronBallDispenser, ASingleBallIsReleasedAgainAndAgain) {
    PropScene s(caseName());
    engine::Node& dispenser = s.scene.createNode("StoneQiu");
    dispenser.setPosition({0, 50, 0});
    engine::Node& only = ironBall(dispenser, "Qiu0");
    // The initial delay is left at its default, and the first check at 0.05 expects the ball to be
    // out already.
    StoneQiu& stone = s.place<StoneQiu>(dispenser, [&](StoneQiu& d) {
        d.qius.emplace_back(&only);
        d.times = 1;
    });
    for (const double t : {0.05, 1.05, 2.05}) {
        s.runTo(t);
        EXPECT_LT(glm::distance(only.localPosition(), Vec3(0)), 0.05f) << "t=" << t;
        // In a ring of one the next index wraps straight back to 0.
        EXPECT_EQ(stone.qiu_int, 0);
        s.runTo(t + 0.9);
        // After 0.95 s of free fall the ball is more than 4 m down, so its return to the release
        // point at the next check can only come from a new release.
        EXPECT_LT(only.localPosition().y, -2.0f) << "t=" << t + 0.9;
    }
}

// The iron ball answers to the plane's name, boxes and barrels to its tag.
TEST(CatchPlane, IronBallsReadItsNameBoxesAndBarrelsItsTag) {
    struct Case {
        const char* name;
        const char* tag;
        bool ballHides, boxesGo;
    };
    // The first two rows give the plane only the name or only the tag, so each prop's reaction is
    // tied to one of them; the third gives both.
    for (const Case c :
         {Case{"DeadCollider", "Untagged", true, false}, Case{"Catch", "DeadCollider", false, true},
          Case{"DeadCollider", "DeadCollider", true, true}}) {
        // Name and tag are both part of the case name, so each row gets a folder of its own.
        PropScene s(caseName() + c.name + c.tag);
        SCOPED_TRACE(std::string(c.name) + "/" + c.tag);
        engine::Node& plane = s.scene.createNode(c.name);
        plane.setTag(c.tag);
        plane.setPosition({0, -0.5f, 0});
        plane.addComponent<engine::BoxCollider>().setSize({40, 1, 40});

        engine::Node& qiu = s.scene.createNode("Qiu");
        // The three props start 3 m apart in x, so they come down on the plane without touching
        // one another.
        qiu.setPosition({-3, 2, 0});
        qiu.addComponent<engine::SphereCollider>().setRadius(0.4f);
        qiu.addComponent<engine::Rigidbody>();
        qiu.addComponent<TieQiu>();

        engine::Node& crate = s.scene.createNode("Crate");
        crate.setPosition({0, 2, 0});
        crate.addComponent<engine::BoxCollider>();
        crate.addComponent<engine::Rigidbody>();
        crate.addComponent<Box>();

        engine::Node& barrel = s.scene.createNode("Barrel");
        barrel.setPosition({3, 2, 0});
        barrel.addComponent<engine::CylinderCollider>().setHeight(1.2f);
        barrel.addComponent<engine::Rigidbody>();
        barrel.addComponent<Tong>();

        // The iron ball has 1.6 m to fall, which takes a little under 0.6 s, so every prop has
        // landed well before the checks.
        s.run(1.5);
        EXPECT_EQ(!qiu.activeSelf(), c.ballHides);
        // Tells hiding from destruction: the node must still exist although it is inactive,
        // whereas the crate and barrel must be gone from the scene.
        EXPECT_TRUE(engine::NodeRef(qiu)) << "a hidden iron ball stays for its dispenser";
        EXPECT_EQ(s.scene.find("Crate") == nullptr, c.boxesGo);
        EXPECT_EQ(s.scene.find("Barrel") == nullptr, c.boxesGo);
    }
}

TEST(Barrel, KnockedByTheBallPlaysItsSound) {
    PropScene s(caseName());
    engine::Node& floor = s.scene.createNode("Floor");
    floor.setPosition({0, -0.5f, 0});
    floor.addComponent<engine::BoxCollider>().setSize({40, 1, 40});
    engine::Node& barrel = s.scene.createNode("Barrel");
    // Half the barrel's height of 1.2, so it starts standing on the floor and touches it through
    // the quiet half second below.
    barrel.setPosition({0, 0.6f, 0});
    barrel.addComponent<engine::CylinderCollider>().setHeight(1.2f);
    barrel.addComponent<engine::Rigidbody>();
    barrel.addComponent<Tong>();
    // The ball has no gravity here, so it hovers level with the barrel's middle until it is given
    // a speed.
    s.putBall({0, 0.6f, -4});
    s.run(0.5);
    EXPECT_EQ(s.plays("TongClip"), 0) << "the floor is no ball";
    // At 8 m/s the 4 m gap is crossed in under half a second, leaving the rest of the run for the
    // knock.
    s.ball().getComponent<engine::Rigidbody>()->setVelocity({0, 0, 8});
    s.run(1.0);
    EXPECT_EQ(s.plays("TongClip"), 1);
    EXPECT_NE(s.scene.find("Barrel"), nullptr);
}
