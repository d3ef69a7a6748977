// Flip plates and the seesaw against their cycles, and a plate that opens under a resting ball
// on a real Bullet world. A plate's pose is "o" (open: local Euler (0, -90, 0)), "c" (closed) or
// "-" (on its way, either direction).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/props/MovingPlatforms.h"
#include "tests/game/props/prop_scene.h"

using namespace game;
using game::test::angleBetween;
using game::test::caseName;
using game::test::PropScene;

namespace {

const engine::Quat kOpen = engine::fromEuler({0, -90, 0});
const engine::Quat kClosed = engine::fromEuler({0, 0, 0});

char poseOf(const engine::Node& plate) {
    if (angleBetween(plate.localRotation(), kOpen) < 3) return 'o';
    if (angleBetween(plate.localRotation(), kClosed) < 3) return 'c';
    return '-';
}

std::string poses(const std::vector<engine::Node*>& plates) {
    std::string out;
    for (const engine::Node* p : plates) out += poseOf(*p);
    return out;
}

// A row of plates hinged under a parent that turns their local y axis across the lane.
std::vector<engine::Node*> plateRow(PropScene& s, int count, bool IsBool, int32_t MoveType) {
    engine::Node& row = s.scene.createNode("SpinMove");
    engine::Node& hinges = row.addChild("Plates");
    hinges.setLocalEulerAngles({0, 0, 90});
    std::vector<engine::Node*> plates;
    for (int i = 0; i < count; ++i) {
        engine::Node& plate = hinges.addChild("Plate" + std::to_string(i));
        plate.setLocalPosition({0, 0, 2.0f * static_cast<float>(i)});
        plates.push_back(&plate);
    }
    s.place<SpinMove>(row, [&](SpinMove& m) {
        for (engine::Node* p : plates) m.DibS_.emplace_back(p);
        m.times = 1.5f;
        m.times_ = 2;
        m.IsBool = IsBool;
        m.MoveType = MoveType;
    });
    return plates;
}

}  // namespace

// Open 1.5 s, closed 2 s; a plate takes 1 s to turn. Staggered patterns start each plate (or
// pair) 0.2 s after the one before and wait 0.2 s more after the last.
TEST(SpinMoveCycle, EachPatternOpensAndClosesItsPlatesInItsOrder) {
    struct Row {
        double t;
        const char* poses;
    };
    struct Case {
        const char* name;
        bool IsBool;
        int32_t MoveType;
        int plates;
        std::vector<Row> rows;
    };
    const std::vector<Case> cases = {
        // Opens at 0, 0.2, 0.4; closes at 2.1, 2.3, 2.5; the next cycle at 4.7.
        {"Move_0", false, 0, 3, {{0.3, "--c"}, {1.5, "ooo"}, {2.35, "--o"}, {3.6, "ccc"}, {4.85, "-cc"}}},
        // All open at 0, close at 1.5, open again at 3.5.
        {"Move_1", false, 1, 3, {{0.5, "---"}, {1.25, "ooo"}, {2.6, "ccc"}, {3.45, "ccc"}, {4.6, "ooo"}}},
        // Pairs open at 0 and 0.2, close at 1.9 and 2.1, the next cycle at 4.3.
        {"Move_00", true, 0, 4, {{0.1, "--cc"}, {1.5, "oooo"}, {2.0, "--oo"}, {3.2, "cccc"}, {4.4, "--cc"}}},
        {"Move_01", true, 1, 4, {{1.25, "oooo"}, {2.6, "cccc"}, {4.6, "oooo"}}},
        // Evens at 0, odds at 3.5, evens again at 7.
        {"Move_03", true, 3, 4, {{1.25, "ococ"}, {2.6, "cccc"}, {4.6, "coco"}, {6.1, "cccc"}, {8.1, "ococ"}}},
        {"Move_03 of one pair", true, 3, 2, {{1.25, "oc"}, {2.6, "cc"}, {4.6, "co"}, {8.1, "oc"}}},
        // Combinations outside the table leave the plates still.
        {"single 3", false, 3, 3, {{0.5, "ccc"}, {1.5, "ccc"}, {4.0, "ccc"}}},
        {"pairs 4", true, 4, 4, {{0.5, "cccc"}, {1.5, "cccc"}}},
        {"single -1", false, -1, 2, {{0.5, "cc"}, {1.5, "cc"}}},
        {"pairs -1", true, -1, 2, {{0.5, "cc"}, {1.5, "cc"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PropScene s(caseName() + std::to_string(&c - cases.data()));
        const auto plates = plateRow(s, c.plates, c.IsBool, c.MoveType);
        for (const Row& row : c.rows) {
            s.runTo(row.t);
            EXPECT_EQ(poses(plates), row.poses) << "t=" << row.t;
        }
    }
}

// One plate (or one pair) at a time, drawn afresh each cycle of 3.5 s: over eight cycles more
// than one is chosen, and a pair always opens together.
TEST(SpinMoveCycle, RandomPatternsOpenOnePlateOrOnePairPerCycle) {
    for (const bool IsBool : {false, true}) {
        SCOPED_TRACE(IsBool ? "Move_02" : "Move_2");
        PropScene s(caseName() + (IsBool ? "pairs" : "single"));
        engine::Random::shared().seed(11);
        const auto plates = plateRow(s, 6, IsBool, 2);
        std::set<std::string> seen;
        for (int cycle = 0; cycle < 8; ++cycle) {
            s.runTo(cycle * 3.5 + 1.25);
            const std::string now = poses(plates);
            const std::string pair = IsBool ? "oo" : "o";
            const auto at = now.find(pair);
            ASSERT_NE(at, std::string::npos) << now;
            EXPECT_EQ(now.find('o', at + pair.size()), std::string::npos) << now;
            EXPECT_EQ(now.find('-'), std::string::npos) << now;
            if (IsBool) {
                EXPECT_EQ(at % 2, 0u) << "pairs are 2k and 2k+1: " << now;
            }
            seen.insert(now);
            s.runTo(cycle * 3.5 + 3.4);
            EXPECT_EQ(poses(plates), std::string(plates.size(), 'c'));
        }
        EXPECT_GT(seen.size(), 1u);
    }
}

// Pattern 3 of pairs with two plates: plate 0 opens at once, plate 1 at 3.5 s. A ball resting on
// plate 1 stays up while it is closed and drops through when it opens.
TEST(SpinMovePlate, AnOpenPlateDropsTheBall) {
    PropScene s(caseName());
    const auto plates = plateRow(s, 2, true, 3);
    for (engine::Node* plate : plates) {
        // The leaf runs 2 m along from its hinge, 0.3 m thick, in the hinge parent's turned frame.
        engine::Node& leaf = plate->addChild("Leaf");
        leaf.setLocalPosition({0, 0, 1});
        leaf.addComponent<engine::BoxCollider>().setSize({0.3f, 2, 2});
    }
    s.putBall({0, 0.7f, 3});
    auto* body = s.ball().getComponent<engine::Rigidbody>();
    body->setUseGravity(true);
    s.runTo(3.4);
    EXPECT_NEAR(s.ball().position().y, 0.65f, 0.05f) << "resting on the closed plate";
    s.runTo(5.0);
    EXPECT_LT(s.ball().position().y, -2.0f) << "fallen through the open plate";
}

// Tilts linearly from curRota.x - MaxRota to curRota.x + MaxRota in Speed seconds and back, the
// other angles kept.
TEST(SeesawCycle, TiltsAboutLocalXBetweenBothSidesOfItsPose) {
    PropScene s(caseName());
    engine::Node& plank = s.scene.createNode("Seesaw");
    plank.setLocalEulerAngles({5, 30, 0});
    Seesaw& seesaw = s.place<Seesaw>(plank, [](Seesaw& w) {
        w.Speed = 2;
        w.MaxRota = 15;
    });
    EXPECT_LE(angleBetween(plank.localRotation(), engine::fromEuler({-10, 30, 0})), 0.5f)
        << "starts at one side";
    EXPECT_NEAR(seesaw.curRota.x, 5, 1e-3f);
    struct Row {
        double t;
        float x;
    };
    for (const Row row :
         {Row{0.5, -2.5f}, Row{1.0, 5}, Row{2.0, 20}, Row{3.0, 5}, Row{3.5, -2.5f}, Row{4.0, -10}}) {
        s.runTo(row.t);
        EXPECT_LE(angleBetween(plank.localRotation(), engine::fromEuler({row.x, 30, 0})), 0.6f)
            << "t=" << row.t;
    }
}
