// The timed hazards' poses at chosen times, against their cycles: each table row is a moment of
// game time and the pose the cycle gives then (easing: out-quad unless linear is stated).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/base/log.h"

#include "engine/base/random.h"
#include "game/props/TimedHazards.h"
#include "tests/game/props/prop_scene.h"

using namespace game;
using game::test::angleBetween;
using game::test::caseName;
using game::test::PropScene;

namespace {

struct RotationRow {
    double t;
    Vec3 euler;       // expected local Euler angles
    float tolerance;  // degrees
};

struct AxisRow {
    double t;
    float value;
    float tolerance;
};

void expectRotations(PropScene& s, engine::Node& node, const std::vector<RotationRow>& rows) {
    for (const RotationRow& row : rows) {
        s.runTo(row.t);
        EXPECT_LE(angleBetween(node.localRotation(), engine::fromEuler(row.euler)), row.tolerance)
            << "t=" << row.t << " expected z=" << row.euler.z << " got " << node.localEulerAngles().z;
    }
}

template <class Read>
void expectAxis(PropScene& s, Read read, const std::vector<AxisRow>& rows) {
    for (const AxisRow& row : rows) {
        s.runTo(row.t);
        EXPECT_NEAR(read(), row.value, row.tolerance) << "t=" << row.t;
    }
}

}  // namespace

// Strike pose z = 60. With times = 4: strikes at 4.5 (already in the pose, no motion), 9.5,
// 14.5 …; each raise to z = 0 takes 3 s from 1 s after its strike.
TEST(AxeCycle, FirstStrikeDoesNotMoveThenStrikesEveryTimesPlusOneSeconds) {
    PropScene s(caseName());
    engine::Node& axe = s.scene.createNode("Axe");
    axe.setLocalEulerAngles({0, 0, 60});
    s.place<Axe>(axe, [](Axe& a) {
        a.times = 4;
        a._times = 0.5f;
    });
    EXPECT_EQ(axe.getComponent<Axe>()->Axe_.get(), &axe);
    expectRotations(s, axe,
                    {
                        {1.0, {0, 0, 60}, 0.5f},
                        {4.56, {0, 0, 60}, 0.5f},  // the first strike found the axe in its pose
                        {5.4, {0, 0, 60}, 0.5f},   // still resting before the first raise
                        {7.0, {0, 0, 15}, 1.5f},   // halfway through the 3 s raise
                        {9.0, {0, 0, 0}, 0.5f},    // raised
                        {9.7, {0, 0, 60}, 0.5f},   // struck in 0.1 s from 9.5
                        {12.0, {0, 0, 15}, 1.5f},  // the next raise (from 10.5), halfway
                        {14.4, {0, 0, 0}, 0.5f},
                    });
}

// With times = 2 the strike at 5.5 comes while the raise begun at 3.5 still runs until 6.5: both
// tweens drive the axe, and once the 0.1 s strike ends the raise pulls it back along its curve.
TEST(AxeCycle, StrikeDuringAStillRunningRaiseIsOverriddenByTheRaise) {
    PropScene s(caseName());
    engine::Node& axe = s.scene.createNode("Axe");
    axe.setLocalEulerAngles({0, 0, 60});
    s.place<Axe>(axe, [](Axe& a) {
        a.times = 2;
        a._times = 0.5f;
    });
    auto raise = [](double t) {  // z of the raise begun at 3.5
        const double u = (t - 3.5) / 3.0;
        return static_cast<float>(60.0 * (1.0 - (1.0 - (1.0 - u) * (1.0 - u))));
    };
    expectRotations(s, axe,
                    {
                        {5.0, {0, 0, raise(5.0)}, 1.5f},
                        {6.0, {0, 0, raise(6.0)}, 1.5f},
                        {6.6, {0, 0, 0}, 0.5f},
                    });
}

TEST(BladeCycle, TurnsOnceAboutLocalZEverySpeedSecondsInItsDirection) {
    for (const bool IsSun : {true, false}) {
        PropScene s(caseName() + (IsSun ? "-sun" : "-back"));
        engine::Node& blade = s.scene.createNode("Blade");
        engine::Node& disc = blade.addChild("Disc");
        disc.setLocalEulerAngles({10, 20, 30});  // reset to zero when created
        s.place<Blade>(blade, [IsSun](Blade& b) {
            b.IsSun = IsSun;
            b.Speed = 2;
        });
        const float sign = IsSun ? 1.0f : -1.0f;
        SCOPED_TRACE(IsSun);
        expectRotations(s, disc,
                        {
                            {0.5, {0, 0, sign * 90}, 4},
                            {1.5, {0, 0, sign * 270}, 4},
                            {2.5, {0, 0, sign * 90}, 4},  // restarted: a full turn every 2 s
                            {3.0, {0, 0, sign * 180}, 4},
                        });
    }
}

// The slide goes to the fixed local point (2, 0, 0), not 2 units from where it starts.
TEST(KnifeCycle, SlidesLinearlyToTheFixedPointAndBackWhileSpinning) {
    PropScene s(caseName());
    engine::Node& knife = s.scene.createNode("Knife");
    knife.setLocalPosition({5, 0, 1});
    s.place<Knife>(knife, [](Knife& k) { k.speed = 1; });
    struct Row {
        double t;
        Vec3 position;
        float spinY;
    };
    for (const Row& row : std::vector<Row>{
             {0.5, {3.5f, 0, 0.5f}, -180},
             {1.0, {2, 0, 0}, 0},
             {1.5, {3.5f, 0, 0.5f}, -180},
             {2.25, {4.25f, 0, 0.75f}, -90},  // second loop, a quarter along
             {2.75, {2.75f, 0, 0.25f}, -270},
         }) {
        s.runTo(row.t);
        EXPECT_NEAR(glm::distance(knife.localPosition(), row.position), 0, 0.08f) << "t=" << row.t;
        EXPECT_LE(angleBetween(knife.localRotation(), engine::fromEuler({0, row.spinY, 0})), 8.0f)
            << "t=" << row.t;
    }
}

TEST(LaserCycle, BeamRisesToSixAndFallsToZeroEverySpeedSeconds) {
    PropScene s(caseName());
    engine::Node& laser = s.scene.createNode("Laser");
    laser.addChild("PostA");
    laser.addChild("PostB");
    engine::Node& beam = laser.addChild("Beam");
    s.place<Laser>(laser, [](Laser& l) { l.Speed = 1; });
    expectAxis(s, [&] { return beam.localPosition().y; },
               {
                   {0.5, 4.5f, 0.15f},  // 6 × out-quad(0.5)
                   {1.0, 6, 0.15f},
                   {1.5, 1.5f, 0.15f},
                   {2.0, 0, 0.15f},
                   {2.5, 4.5f, 0.15f},
               });
}

// The field is off for `times`, on for `times_`, after a start offset drawn from [0, 2] s.
TEST(ElectricShockCycle, FieldSwitchesOnAndOffAfterItsRandomStartOffset) {
    PropScene s(caseName());
    engine::Random::shared().seed(77);
    const float offset = engine::Random(77).range(0.0f, 2.0f);
    ASSERT_GE(offset, 0.0f);
    ASSERT_LE(offset, 2.0f);

    engine::Node& shock = s.scene.createNode("ElectricShock");
    engine::Node& base = shock.addChild("Base");
    engine::Node& field = base.addChild("Field");
    engine::Node& coil = shock.addChild("Coil");
    s.place<ElectricShock>(shock, [](ElectricShock& e) {
        e.times = 1;
        e.times_ = 0.5f;
    });
    EXPECT_FALSE(field.activeSelf()) << "hidden when created";
    struct Row {
        double after;  // seconds after the offset
        bool on;
    };
    for (const Row& row : std::vector<Row>{
             {0.9, false}, {1.2, true}, {1.4, true}, {1.6, false}, {2.3, false}, {2.7, true}, {3.1, false}}) {
        s.runTo(offset + row.after);
        EXPECT_EQ(field.activeSelf(), row.on) << "t=offset+" << row.after;
    }
    // The coil turns about local z once every 3 s the whole time.
    s.runTo(7.5);
    EXPECT_LE(angleBetween(coil.localRotation(), engine::fromEuler({0, 0, 180})), 3.0f);
}

TEST(ElectricShockCycle, NeighbouringFieldsWithTheSameTimesSwitchAtDifferentMoments) {
    PropScene s(caseName());
    engine::Random::shared().seed(5);
    std::vector<engine::Node*> fields;
    for (int i = 0; i < 2; ++i) {
        engine::Node& shock = s.scene.createNode("ElectricShock");
        fields.push_back(&shock.addChild("Base").addChild("Field"));
        shock.addChild("Coil");
        s.place<ElectricShock>(shock, [](ElectricShock& e) {
            e.times = 1;
            e.times_ = 1;
        });
    }
    bool differed = false;
    for (int frame = 0; frame < 200 && !differed; ++frame) {
        s.run(0.02);
        differed = fields[0]->activeSelf() != fields[1]->activeSelf();
    }
    EXPECT_TRUE(differed);
}

TEST(NailPropCycle, EachPatternMovesTheBoardOnItsAxis) {
    struct Case {
        int32_t MoveType;
        std::vector<AxisRow> rows;
    };
    // times = 1, start delay 0.5, travel 0.5 s: legs begin at 0.5, 2.0, 3.5 …
    const std::vector<Case> cases = {
        {0,
         {{0.4, 0, 0.01f},
          {0.75, 2.625f, 0.15f},
          {1.5, 3.5f, 0.01f},
          {2.25, -1.75f, 0.3f},
          {3.0, -3.5f, 0.01f},
          {3.75, 1.75f, 0.3f}}},
        {1, {{0.4, 0, 0.01f}, {0.75, 3, 0.15f}, {1.5, 4, 0.01f}, {2.25, 1, 0.2f}, {3.0, 0, 0.01f}}},
    };
    for (const Case& c : cases) {
        PropScene s(caseName() + std::to_string(c.MoveType));
        engine::Node& trap = s.scene.createNode("NailProp");
        engine::Node& board = trap.addChild("Board");
        s.place<NailProp>(trap, [&c](NailProp& n) {
            n.times = 1;
            n._times = 0.5f;
            n.Speettimes = 0.5f;
            n.MoveType = c.MoveType;
        });
        SCOPED_TRACE(c.MoveType);
        const int axis = c.MoveType == 0 ? 0 : 2;
        expectAxis(
            s, [&] { return board.localPosition()[axis]; }, c.rows);
    }
}

// Pattern 2 tips the board up in 2 s, holds, snaps back in 0.2 s and rests: a 4-second cycle
// with times = 1.
TEST(NailPropCycle, TippingPatternRotatesAboutLocalX) {
    PropScene s(caseName());
    engine::Node& trap = s.scene.createNode("NailProp");
    engine::Node& board = trap.addChild("Board");
    s.place<NailProp>(trap, [](NailProp& n) {
        n.times = 1;
        n.Speettimes = 9;  // not used by this pattern
        n.MoveType = 2;
    });
    expectRotations(s, board,
                    {
                        {1.0, {67.5f, 0, 0}, 2},
                        {2.5, {90, 0, 0}, 0.5f},
                        {3.4, {0, 0, 0}, 0.5f},
                        {5.0, {67.5f, 0, 0}, 2},
                    });
}

TEST(NailPropCycle, AnUnknownPatternLeavesTheTrapStill) {
    for (const int32_t MoveType : {3, 7, -1}) {
        PropScene s(caseName() + std::to_string(MoveType + 10));
        engine::Node& trap = s.scene.createNode("NailProp");
        engine::Node& board = trap.addChild("Board");
        board.setLocalPosition({0.5f, 0, 0.25f});
        s.place<NailProp>(trap, [MoveType](NailProp& n) {
            n.times = 0.5f;
            n._times = 0.2f;
            n.Speettimes = 0.5f;
            n.MoveType = MoveType;
        });
        for (const double t : {0.5, 2.0, 6.0}) {
            s.runTo(t);
            EXPECT_EQ(board.localPosition(), Vec3(0.5f, 0, 0.25f)) << MoveType << " t=" << t;
            EXPECT_LE(angleBetween(board.localRotation(), engine::Quat(1, 0, 0, 0)), 1e-3f) << MoveType;
        }
    }
}

// The head rests at local y 9, slams to 5 in 0.1 s every 4 s from 3 s after creation and goes
// back in 1.5 s after 1 s.
TEST(HydropressCycle, SlamsEveryFourSecondsFirstAtThree) {
    PropScene s(caseName());
    engine::Node& press = s.scene.createNode("Hydropress");
    engine::Node& head = press.addChild("JiaYa_1");
    head.setLocalPosition({0, 9, 0});
    s.place<Hydropress>(press, [&head](Hydropress& h) { h.JiaYa_1 = head; });
    EXPECT_EQ(press.getComponent<Hydropress>()->startPos, Vec3(0, 9, 0));
    expectAxis(s, [&] { return head.localPosition().y; },
               {
                   {2.9, 9, 0.01f},
                   {3.5, 5, 0.01f},
                   {4.75, 8, 0.15f},  // 5 + 4 × out-quad(0.5)
                   {6.9, 9, 0.01f},
                   {7.5, 5, 0.01f},
               });
}

TEST(HammerCycle, SwingsBetweenMinusAndPlusMaxRotaWhateverTheTemplateZ) {
    PropScene s(caseName());
    engine::Node& hammer = s.scene.createNode("Hammer");
    hammer.setLocalEulerAngles({0, 30, 10});
    s.place<Hammer>(hammer, [](Hammer& h) { h.IsRevolution = false; });  // Speed 2, MaxRota 45 by default
    EXPECT_LE(angleBetween(hammer.localRotation(), engine::fromEuler({0, 30, -45})), 0.01f)
        << "starts at -MaxRota";
    expectRotations(s, hammer,
                    {
                        {1.0, {0, 30, 0}, 2},
                        {2.0, {0, 30, 45}, 2},
                        {3.0, {0, 30, 0}, 2},  // yoyo: back the same way
                        {4.0, {0, 30, -45}, 2},
                        {5.0, {0, 30, 0}, 2},
                    });
}

TEST(HammerCycle, RevolutionKeepsTheTemplateXAndYAndTurnsFullCircles) {
    PropScene s(caseName());
    engine::Node& hammer = s.scene.createNode("Hammer");
    hammer.setLocalEulerAngles({20, 40, 0});
    s.place<Hammer>(hammer, [](Hammer& h) {
        h.IsRevolution = true;
        h.Speed = 4;
    });
    expectRotations(s, hammer,
                    {
                        {1.0, {20, 40, 90}, 2},
                        {3.0, {20, 40, 270}, 2},
                        {5.0, {20, 40, 90}, 2},
                    });
}

// On for times_ = 2, off for times = 1, from the start delay 0.5.
TEST(SpinCycle, SwitchedPartIsShownAndHiddenInTurn) {
    PropScene s(caseName());
    engine::Node& spinner = s.scene.createNode("Spin");
    engine::Node& part = spinner.addChild("Arms");
    s.place<Spin>(spinner, [](Spin& p) {
        p.times = 1;
        p.times_ = 2;
        p._times = 0.5f;
    });
    const Spin& spin = *spinner.getComponent<Spin>();
    struct Row {
        double t;
        bool on;
    };
    for (const Row& row : std::vector<Row>{
             {0.3, true}, {0.6, true}, {2.4, true}, {2.6, false}, {3.4, false}, {3.6, true}, {5.6, false}}) {
        s.runTo(row.t);
        EXPECT_EQ(part.activeSelf(), row.on) << "t=" << row.t;
        if (row.t > 0.5) {
            EXPECT_EQ(spin.IsPlayAud_1, row.on) << "t=" << row.t;
        }
    }
}

// A template that lacks the children its hazard drives is reported, and the hazard stays still
// instead of taking the game down.
TEST(BrokenHazardTemplate, MissingChildrenAreLoggedAndNothingMoves) {
    struct Case {
        const char* prop;
        std::function<void(PropScene&, engine::Node&)> attach;
    };
    const Case cases[] = {
        {"Blade", [](PropScene& s, engine::Node& n) { s.place<Blade>(n, [](Blade& b) { b.Speed = 1; }); }},
        {"Laser", [](PropScene& s, engine::Node& n) { s.place<Laser>(n, [](Laser& l) { l.Speed = 1; }); }},
        {"ElectricShock",
         [](PropScene& s, engine::Node& n) { s.place<ElectricShock>(n, [](ElectricShock&) {}); }},
        {"NailProp", [](PropScene& s, engine::Node& n) { s.place<NailProp>(n, [](NailProp&) {}); }},
        {"Spin", [](PropScene& s, engine::Node& n) { s.place<Spin>(n, [](Spin&) {}); }},
        {"Hydropress", [](PropScene& s, engine::Node& n) { s.place<Hydropress>(n, [](Hydropress&) {}); }},
    };
    for (const Case& c : cases) {
        PropScene s(caseName() + c.prop);
        engine::LogCapture logs;
        engine::Node& node = s.scene.createNode(c.prop);
        c.attach(s, node);
        s.runTo(5);
        EXPECT_TRUE(logs.contains(c.prop)) << c.prop << ": " << logs.text();
        EXPECT_EQ(node.localPosition(), Vec3(0)) << c.prop;
    }
}
