// The giant mecha's attack parts on the real sky course: the blade and the gun's beam carry the
// tag that breaks the ball, so a ball that waits on a trap is broken by either attack.
#include <gtest/gtest.h>

#include "game/core/EventName.h"
#include "game/props/Mecha.h"
#include "tests/game/play/sky_course.h"

using namespace game;
using engine::Vec3;
using skytest::SkyCourse;

namespace {

TEST_F(SkyCourse, TheMechasBladeAndBeamBreakABallWaitingOnTheTrap) {
    for (const char* attack : {EventName::MoveAttack_Dao, EventName::MoveAttack_JiGuan}) {
        SCOPED_TRACE(attack);
        TearDown();
        SetUp();
        build(1);
        startLevel();
        skytest::EventLog deaths;
        deaths.listen(EventName::ballDie);
        seconds(4.2f);  // the mecha is placed, then ready
        const engine::Node& start = *controller->_startObj;
        // The ball rests where the trap stands: a node on the floor under it, facing along the course.
        engine::Node& trap = scene->createNode("Trap");
        trap.setPositionAndRotation(ballNode().position() - Vec3{0, 0.55f, 0},
                                    engine::lookRotation(start.forward()));
        body().setVelocity(Vec3{0});
        EventMgr::Instance().Emit(attack, engine::NodeRef(&trap));
        for (int i = 0; i < 180 && deaths.events.empty(); ++i) {
            body().setVelocity(Vec3{0});
            frame();
        }
        EXPECT_EQ(deaths.events.size(), 1u) << "broken within 3 s";
        if (!deaths.events.empty()) {
            EXPECT_EQ(deaths.events[0].second, EventName::broken);
        }
        deaths.forget(EventName::ballDie);
    }
}

}  // namespace
