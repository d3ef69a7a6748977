// The water pieces' challenges hold against real physics: the narrow passage stops the normal
// ball and lets the small one through; the rail track drops the normal ball into the sea and
// carries the big one.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/app/headless.h"
#include "tests/game/play_water/water_course.h"

using namespace game;
using engine::Vec3;
using watertest::WaterCourse;

namespace {

std::pair<Vec3, Vec3> changerPair(const std::vector<std::pair<std::string, Vec3>>& changers,
                                  const char* form) {
    for (std::size_t i = 0; i + 1 < changers.size(); ++i)
        if (changers[i].first == form) return {changers[i].second, changers[i + 1].second};
    ADD_FAILURE() << "no " << form << " changer";
    return {};
}

}  // namespace

TEST_F(WaterCourse, OnlyTheSmallBallSlipsThroughTheNarrowPassage) {
    boot({"GamePass_Water=2"});
    Common::isGame = true;  // the changers stay unarmed: the tests give the form themselves
    const auto [small, normal] = changerPair(formChangers(), "smallBall");
    // Past the slot, short of the checkpoint after it.
    const float beyond = small.z + 10;
    for (const char* form : {BallSize::normalBall, BallSize::smallBall}) {
        SCOPED_TRACE(form);
        EventMgr::Instance().Emit(EventName::gameUpdateBall, std::string(form));
        const float lift = std::string(form) == BallSize::smallBall ? 0.35f : 0.55f;
        putBall(small + Vec3{0, lift, 2}, Vec3{0, 0, 7});
        float furthest = -1e9f;
        for (int i = 0; i < 30; ++i) {
            seconds(0.1);
            furthest = std::max(furthest, ball().position().z);
        }
        if (std::string(form) == BallSize::normalBall)
            EXPECT_LT(furthest, beyond) << "the normal ball stops at the slot";
        else
            EXPECT_GT(furthest, beyond) << "the small ball rolls through";
        (void)normal;
    }
}

TEST_F(WaterCourse, OnlyTheBigBallRidesTheRailTrack) {
    boot({"GamePass_Water=3"});
    Common::isGame = true;
    const auto [big, normal] = changerPair(formChangers(), "bigBall");
    // The big ball first: the normal one's fall ends the run.
    for (const char* form : {BallSize::bigBall, BallSize::normalBall}) {
        SCOPED_TRACE(form);
        EventMgr::Instance().Emit(EventName::gameUpdateBall, std::string(form));
        // On the track over the water, rolling along it.
        const Vec3 over{big.x, big.y + 0.8f, big.z + 10};
        putBall(over, Vec3{0, 0, 3});
        seconds(1);
        if (std::string(form) == BallSize::normalBall)
            EXPECT_LT(ball().position().y, big.y - 1) << "the normal ball drops between the rails";
        else
            EXPECT_GT(ball().position().y, big.y + 0.5f) << "the big ball rides on them";
    }
    (void)normal;
}
