// With adverts and reports off, no course marker reports, and a progress marker stays armed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "game/props/CourseMarkers.h"
#include "sdk/core/KxUtils.h"

// A program built in the wrong tree would test the other product.
TEST(ClosedAdBuild, TheSdkSwitchIsOff) {
    // The switch is fixed by the tree the program was built from, so no test here sets it. If this
    // fails, the silence checked below says nothing about the closed build.
    EXPECT_FALSE(KxUtils::openAd);
}

namespace {
// Counts the ball's entries, so that the test knows the markers were reached.
struct EnterCount : engine::Component {
    // Counts entries only; leaving the zone is not recorded, so one visit adds one.
    int entries = 0;
    void onTriggerEnter(const engine::Contact&) override { ++entries; }
};
}  // namespace

TEST(ClosedAdMarkers, ReportNothingAndTheProgressMarkerStaysArmed) {
    engine::Scene scene;
    scene.addService<engine::PhysicsWorld>();
    engine::Node& ball = scene.createNode("Ball_Rg");
    ball.setTag("PlayerBall");
    ball.setPosition({0, 0, 40});
    ball.addComponent<engine::SphereCollider>();
    // Without gravity the ball stays where the test puts it, instead of falling away during the
    // frames.
    ball.addComponent<engine::Rigidbody>().setUseGravity(false);
    game::TestEvent* progress = nullptr;
    std::vector<EnterCount*> counts;
    for (const char* name : {"Cube1", "text1"}) {
        engine::Node& marker = scene.createNode(name);
        // Cube1 goes to x = -5 and text1 to x = 5. With boxes 4 m wide they span -7 to -3 and 3 to
        // 7, so one ball position never touches both zones.
        marker.setPosition({name[0] == 'C' ? -5.0f : 5.0f, 0, 0});
        auto& zone = marker.addComponent<engine::BoxCollider>();
        zone.setSize({4, 4, 1});
        zone.setIsTrigger(true);
        counts.push_back(&marker.addComponent<EnterCount>());
        if (name[0] == 'C')
            progress = &marker.addComponent<game::TestEvent>();
        else
            marker.addComponent<game::TextDie>();
    }
    KxUtils::directShowLog = true;
    engine::LogCapture logs;
    // Five frames with the ball parked at z = 40 come first, so that its first move to a marker is
    // a real entry.
    for (int step = 0; step < 5; ++step) scene.frame(0.02f);
    for (int pass = 0; pass < 3; ++pass) {
        for (const engine::Vec3 at : {engine::Vec3(-5, 0, 0), engine::Vec3(0, 0, 40), engine::Vec3(5, 0, 0),
                                      engine::Vec3(0, 0, 40)}) {
            ball.setPosition(at);
            for (int step = 0; step < 5; ++step) scene.frame(0.02f);
        }
    }
    // The flag is static and would carry over into later tests of the same program.
    KxUtils::directShowLog = false;
    // Three passes give three entries per marker. This check gives the next two their meaning, as
    // a marker that was never reached would also stay armed and silent.
    for (const EnterCount* c : counts) EXPECT_EQ(c->entries, 3);
    EXPECT_TRUE(progress->Isbool);
    // The text is the prefix of a report without an event name, so a report from either marker
    // would be found.
    EXPECT_FALSE(logs.contains("上报自定义事件")) << logs.text();
}
