// The carrier's cruise and launch routine and the aircraft's patrol, on a carrier built like the
// sky root's: three launch points on its deck, three aircraft as its children.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/base/random.h"
#include "engine/scene/node.h"
#include "game/props/AircraftCarrier.h"
#include "tests/game/props/prop_scene.h"

using namespace game;
using engine::Vec3;
using game::test::caseName;
using game::test::PropScene;

namespace {

struct CarrierRig {
    engine::Node* node = nullptr;
    AircraftCarrier* carrier = nullptr;
    std::array<engine::Node*, 3> planes{};
    std::array<engine::Node*, 3> points{};
};

CarrierRig buildCarrier(PropScene& s) {
    CarrierRig rig;
    rig.node = &s.scene.createNode("AircraftCarrier");
    for (int i = 0; i < 3; ++i) {
        rig.points[i] = &rig.node->addChild("Launch" + std::to_string(i));
        rig.points[i]->setLocalPosition({-10.0f + 8 * i, 7, 30.0f - 30 * i});
        rig.planes[i] = &rig.node->addChild("Jet" + std::to_string(i));
        rig.planes[i]->setLocalPosition({50, 50, 50});  // off the deck until the carrier places it
        s.place<Aircraft>(*rig.planes[i], [](Aircraft&) {});
    }
    rig.carrier = &s.place<AircraftCarrier>(*rig.node, [&](AircraftCarrier& c) {
        for (int i = 0; i < 3; ++i) {
            c.AircraftS_.emplace_back(rig.planes[i]);
            c.vectors_.emplace_back(rig.points[i]);
        }
    });
    return rig;
}

// The aircraft whose launch flight has begun: they have left their launch point.
int launched(const CarrierRig& rig) {
    int n = 0;
    for (int i = 0; i < 3; ++i)
        n += glm::distance(rig.planes[i]->position(), rig.points[i]->position()) > 0.5f;
    return n;
}

TEST(AircraftCarrier, PutsItsAircraftOnTheDeckAndLaunchesThemInTurn) {
    PropScene s(caseName());
    CarrierRig rig = buildCarrier(s);
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(glm::distance(rig.planes[i]->position(), rig.points[i]->position()), 1e-4f);

    const Vec3 target{0, 0, 4000};
    rig.carrier->StartInfo(target);
    // The launches: none before 10 s, then one every half second, in list order.
    const struct {
        double t;
        int launched;
    } rows[] = {{9.95, 0}, {10.05, 1}, {10.45, 1}, {10.55, 2}, {10.95, 2}, {11.05, 3}};
    Vec3 firstOut{0};
    for (const auto& row : rows) {
        s.runTo(row.t);
        EXPECT_EQ(launched(rig), row.launched) << "t=" << row.t;
        if (row.launched == 1 && firstOut == Vec3{0})
            firstOut = rig.points[0]->position() + rig.points[0]->forward() * 1000.0f;
    }
    EXPECT_GT(glm::distance(rig.planes[0]->position(), rig.points[0]->position()),
              glm::distance(rig.planes[2]->position(), rig.points[2]->position()))
        << "the first launched is the farthest out";
    // Each flies out along its launch point's forward, 1000 m in 10 s.
    s.runTo(19.98);
    EXPECT_LT(glm::distance(rig.planes[0]->position(), firstOut), 2.0f) << "the carrier cruised on meanwhile";
}

TEST(AircraftCarrier, CruisesToItsTargetInTenMinutesAndStopsWhereItIsWhenTold) {
    PropScene s(caseName());
    CarrierRig rig = buildCarrier(s);
    rig.node->setPosition({0, 250, 0});
    const Vec3 target{400, 250, 0};
    rig.carrier->StartInfo(target);
    s.runTo(1.1);
    EXPECT_GT(glm::dot(rig.node->forward(), Vec3{1, 0, 0}), 0.999f) << "turned to face its target in 1 s";
    s.runTo(300);
    const float halfway = rig.node->position().x;
    EXPECT_GT(halfway, 200) << "out-quad: past the middle at half time";
    EXPECT_LT(halfway, 400);
    rig.carrier->Ondestroy();
    s.run(30);
    EXPECT_FLOAT_EQ(rig.node->position().x, halfway) << "stopped in place";

    // Started again: the aircraft are back on the deck and launched 10 s after the new start,
    // and a cruise never fights an old one.
    rig.carrier->StartInfo({-400, 250, 0});
    s.run(9.9);
    EXPECT_GT(glm::distance(rig.planes[0]->position(), rig.points[0]->position()), 100) << "still out";
    s.run(0.2);
    EXPECT_LT(glm::distance(rig.planes[0]->position(), rig.points[0]->position()), 40)
        << "pulled back to the deck and launched again";
    s.run(600);
    EXPECT_LT(glm::distance(rig.node->position(), Vec3{-400, 250, 0}), 0.1f);
}

TEST(AircraftCarrier, AStopBeforeTheLaunchKeepsTheAircraftOnTheDeck) {
    PropScene s(caseName());
    CarrierRig rig = buildCarrier(s);
    rig.carrier->StartInfo({0, 0, 4000});
    s.runTo(5);
    rig.carrier->Ondestroy();
    s.runTo(15);
    EXPECT_EQ(launched(rig), 0);
}

TEST(Aircraft, PatrolsLegsAroundAndBelowTheCarrierWithABarrelRollNowAndThen) {
    engine::Random::shared().seed(11);
    PropScene s(caseName());
    CarrierRig rig = buildCarrier(s);
    rig.node->setPosition({0, 300, 0});
    engine::Node& plane = *rig.planes[1];
    auto& aircraft = *plane.getComponent<Aircraft>();
    ASSERT_EQ(aircraft.Ball.get(), rig.node) << "finds its carrier by name";

    const Vec3 out = plane.position() + Vec3{0, 0, 1000};
    aircraft.StartInFo(out);
    s.runTo(9.98);
    EXPECT_LT(glm::distance(plane.position(), out), 0.5f) << "the launch flight takes 10 s";

    // After the first leg the aircraft never leaves the patrol box: 200 m to either side of the
    // carrier, 50 to 100 m below it; it turns to each leg's target and rolls on some legs.
    s.runTo(16);
    Vec3 low(1e9f), high(-1e9f);
    int rolls = 0;
    bool inverted = false;
    while (s.now() < 16 + 40 * 3.5) {
        s.run(0.05);
        const Vec3 at = plane.position() - rig.node->position();
        low = glm::min(low, at);
        high = glm::max(high, at);
        // Only a roll turns it upside down: the turns toward the legs keep world up.
        const bool upsideDown = plane.up().y < -0.5f;
        rolls += upsideDown && !inverted;
        inverted = upsideDown;
    }
    EXPECT_GE(low.x, -200.5f);
    EXPECT_LE(high.x, 200.5f);
    EXPECT_GE(low.z, -200.5f);
    EXPECT_LE(high.z, 200.5f);
    EXPECT_GE(low.y, -100.5f);
    EXPECT_LE(high.y, -49.5f);
    EXPECT_GT(high.x - low.x, 150) << "it ranges around the carrier";
    EXPECT_GT(high.z - low.z, 150);
    EXPECT_GE(rolls, 3) << "about a quarter of some forty legs";
    EXPECT_LE(rolls, 20);
}

}  // namespace
