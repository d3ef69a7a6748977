// Proximity zones on a real Bullet world: the ball (a sphere body tagged "PlayerBall") is moved in
// and out of a hazard's trigger, and the audio manager's effect slots show what is heard.
#include <gtest/gtest.h>

#include <functional>

#include "game/props/TimedHazards.h"
#include "tests/game/props/prop_scene.h"

using namespace game;
using game::test::caseName;
using game::test::PropScene;

namespace {

constexpr Vec3 kInside{0, 0, 0};
constexpr Vec3 kOutside{0, 0, 30};

engine::Node& hazardWithZone(PropScene& s, const char* name) {
    engine::Node& node = s.scene.createNode(name);
    PropScene::addTriggerBox(node, {4, 4, 4});
    return node;
}

}  // namespace

// Strikes: the axe at 1, 3, 5, 7 (times = 1); the press at 3, 7. The ball is in the zone from 2
// to 4 only, so exactly the strike at 3 is heard.
TEST(OneShotStrikeSound, PlaysOnlyForStrikesWhileTheBallIsInTheZone) {
    struct Case {
        const char* clip;
        std::function<void(PropScene&)> build;
    };
    const Case cases[] = {
        {"cz", [](PropScene& s) { s.place<Axe>(hazardWithZone(s, "Axe"), [](Axe& a) { a.times = 1; }); }},
        {"yyj",
         [](PropScene& s) {
             engine::Node& press = hazardWithZone(s, "Hydropress");
             engine::Node& head = press.addChild("JiaYa_1");
             head.setLocalPosition({0, 9, 0});
             s.place<Hydropress>(press, [&head](Hydropress& h) { h.JiaYa_1 = head; });
         }},
    };
    for (const Case& c : cases) {
        PropScene s(caseName() + c.clip);
        SCOPED_TRACE(c.clip);
        s.putBall(kOutside);
        c.build(s);
        s.runTo(2.0);
        EXPECT_EQ(s.plays(c.clip), 0) << "a strike with the ball away is silent";
        s.putBall(kInside);
        s.runTo(3.1);
        EXPECT_EQ(s.plays(c.clip), 1);
        // A strike sound started while the ball was inside plays to its end after it leaves.
        s.putBall(kOutside);
        s.runTo(3.3);
        EXPECT_EQ(s.slotsPlaying(c.clip), 1);
        s.runTo(4.0);
        s.putBall(kInside);
        s.runTo(4.2);
        s.putBall(kOutside);
        s.runTo(8.0);
        EXPECT_EQ(s.plays(c.clip), 1) << "no strike fell in the second, short visit or after it";
    }
}

TEST(LoopedZoneSound, RunsExactlyWhileTheBallIsInTheZone) {
    struct Case {
        const char* clip;
        std::function<void(PropScene&)> build;
    };
    const Case cases[] = {
        {"Dao",
         [](PropScene& s) {
             engine::Node& blade = hazardWithZone(s, "Blade");
             blade.addChild("Disc");
             s.place<Blade>(blade, [](Blade& b) { b.Speed = 1; });
         }},
        {"Citie",
         [](PropScene& s) {
             engine::Node& laser = hazardWithZone(s, "Laser");
             for (const char* child : {"PostA", "PostB", "Beam"}) laser.addChild(child);
             s.place<Laser>(laser, [](Laser& l) { l.Speed = 1; });
         }},
    };
    for (const Case& c : cases) {
        PropScene s(caseName() + c.clip);
        SCOPED_TRACE(c.clip);
        s.putBall(kOutside);
        c.build(s);
        s.runTo(0.5);
        EXPECT_EQ(s.slotsPlaying(c.clip), 0);
        for (int visit = 0; visit < 2; ++visit) {
            s.putBall(kInside);
            s.run(1.5);
            EXPECT_EQ(s.slotsPlaying(c.clip), 1) << "visit " << visit << ": heard inside, looping";
            s.putBall(kOutside);
            s.run(0.2);
            EXPECT_EQ(s.slotsPlaying(c.clip), 0) << "visit " << visit << ": stopped on leaving";
        }
        EXPECT_EQ(s.plays(c.clip), 2);
    }
}

// On 0–1, off 1–2, on 2–3, off 3–4, on 4–5 (times = times_ = 1).
TEST(SpinnerHum, IsHeardOnlyWhileThePartIsOnAndTheBallInside) {
    PropScene s(caseName());
    s.putBall(kOutside);
    engine::Node& spinner = hazardWithZone(s, "Spin");
    spinner.addChild("Arms");
    s.place<Spin>(spinner, [](Spin& p) {
        p.times = 1;
        p.times_ = 1;
    });
    struct Step {
        double at;
        Vec3 ball;
        double check;
        int humming;
    };
    for (const Step& step : {
             Step{0.2, kOutside, 0.4, 0},  // on, ball away
             Step{0.5, kInside, 0.7, 1},   // entering while on starts the hum
             Step{0.8, kInside, 1.2, 0},   // switched off with the ball inside
             Step{1.3, kInside, 2.2, 1},   // switched on again with the ball inside
             Step{2.4, kOutside, 2.6, 0},  // leaving stops it
             Step{3.3, kInside, 3.6, 0},   // entering while off stays quiet
             Step{3.7, kInside, 4.2, 1},   // until the part comes on
         }) {
        s.runTo(step.at);
        s.putBall(step.ball);
        s.runTo(step.check);
        EXPECT_EQ(s.slotsPlaying("Citie"), step.humming) << "t=" << step.check;
    }
}
