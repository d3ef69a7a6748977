// The hazards, pickups and markers the generator puts on the sky pieces: every filled slot holds
// a prop that suits its section and lane, mounted inside the lane; the ramp of hazard weight
// rises over the pieces with light breathers; loose props have a catch plane that both the name
// and the tag tests of the props see; pickups keep clear of hazards; the early pieces carry the
// analytics markers; nothing of a piece hangs below the kill volume; checkpoints are never in a
// hazard.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/base/math.h"
#include "tests/tools/levelgen/generated_pieces.h"
#include "tools/levelgen/definitions.h"
#include "tools/levelgen/generator.h"
#include "tools/levelgen/hazard_catalogue.h"

namespace levelgen {
namespace {

using engine::Vec3;

// A vector field that a node may leave out.
Vec3 vecOr(const Json& j, Vec3 fallback = Vec3{0}) {
    // A field the node lacks arrives here as a null Json from value(), which is no array, so the
    // fallback is used. That makes zero the default for position and rotation, while callers that
    // read a scale pass one.
    return j.is_array() ? Vec3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()} : fallback;
}

// Visits every node with its position and scale in the piece's frame.
void forEachPlaced(const Json& node, const engine::Mat4& parent,
                   const std::function<void(const Json&, const engine::Mat4&)>& visit) {
    // The factors apply from right to left: scale first, then rotation, then the move to the
    // node's position. With another order the position itself would be turned or scaled by the
    // node's own fields.
    const engine::Mat4 local = glm::translate(engine::Mat4(1), vecOr(node.value("position", Json()))) *
                               glm::mat4_cast(engine::fromEuler(vecOr(node.value("rotation", Json())))) *
                               glm::scale(engine::Mat4(1), vecOr(node.value("scale", Json()), Vec3(1)));
    // The parent stands on the left, so a child's offset is scaled and turned by every node above
    // it.
    const engine::Mat4 world = parent * local;
    visit(node, world);
    if (node.contains("children"))
        for (const Json& c : node["children"]) forEachPlaced(c, world, visit);
}

// The pointer leads into the static definitions, so it stays valid for the whole run and two props
// of the same kind give the same address; hazardWeight counts kinds by that. A template that is no
// hazard gives null.
const HazardProp* hazardProp(const std::string& templatePath) {
    for (const auto& p : definitions().hazards)
        if ("Props/" + p.name == templatePath) return &p;
    return nullptr;
}

// The prop nodes of a filled slot: the placed template, or each one of a pile.
std::vector<const Json*> slotProps(const Json& slot) {
    std::vector<const Json*> props;
    if (!slot.contains("children")) return props;
    // The search goes two levels deep, to the slot's children and their children. A template
    // nested deeper would not be found, so the hazard tests would pass over it.
    for (const Json& c : slot["children"]) {
        if (c.contains("template")) props.push_back(&c);
        if (c.contains("children"))
            for (const Json& g : c["children"])
                if (g.contains("template")) props.push_back(&g);
    }
    return props;
}

// Adds up the weight of the different props in each slot. Three copies of a prop of weight 0.5 in
// one slot add 0.5, but the same prop in two slots adds 1.
float hazardWeight(const Json& piece) {
    float weight = 0;
    // value() returns a copy of the children that lives as long as the loop. The pointers
    // slotProps takes from a slot lead into that copy and must not be kept past it.
    for (const Json& slot : child(piece, "Slots")->value("children", Json::array())) {
        std::set<const HazardProp*> seen;  // a pile weighs as one placement
        for (const Json* prop : slotProps(slot)) seen.insert(hazardProp((*prop)["template"]));
        // A template missing from the definitions weighs nothing here; the first test below is the
        // one that reports it.
        for (const HazardProp* p : seen) weight += p ? p->weight : 0;
    }
    return weight;
}

TEST(Hazards, EveryFilledSlotHoldsAPropThatSuitsItsSectionAndStaysInTheLane) {
    // definitions() falls back to an empty set when loading fails, and the closing loop over the
    // hazards would then check nothing.
    ASSERT_FALSE(definitions().hazards.empty());
    std::set<std::string> used;
    for (const Json& piece : pieces()) {
        SCOPED_TRACE(piece["name"].get<std::string>());
        for (const Json& slot : child(piece, "Slots")->value("children", Json::array())) {
            const std::string kind = slot["meta"]["kind"];
            const float width = slot["meta"]["width"];
            for (const Json* prop : slotProps(slot)) {
                const HazardProp* p = hazardProp((*prop)["template"]);
                ASSERT_TRUE(p) << (*prop)["template"];
                used.insert(p->name);
                EXPECT_TRUE(p->suits(kind, width))
                    << p->name << " on a " << kind << " " << width << " m wide";
                // The position must be present on a placed prop, while the scale may be left out
                // and then counts as one.
                const Vec3 at = vecOr((*prop)["position"]);
                const Vec3 scale = vecOr(prop->value("scale", Json()), Vec3(1));
                EXPECT_NEAR(at.y, p->height, 1e-3) << p->name << " mounted at its height above the floor";
                // Its footprint across stays on the floor, but for posts meant to stand outside it
                // and housings set into the rail.
                const float across = p->cluster > 0 ? p->across : p->across * scale.x;
                // The outer edge of the prop is compared with half the lane plus its allowances. A
                // prop 2 m across at scale one, on a 6 m lane and with no extras, may have its
                // centre up to 3 + 0.11 - 1 = 2.11 m from the middle. For a clustered prop the
                // footprint is taken without the scale.
                EXPECT_LE(std::abs(at.x) + across * 0.5f,
                          width * 0.5f + p->spanExtra * 0.5f + p->wallInset + 0.11f)
                    << p->name << " at " << at.x;
                // A prop that spans the lane must match its width and not merely fit in it: with a
                // spanExtra of 1 on a 6 m lane it measures 7 m, give or take a centimetre.
                if (p->span == "across") {
                    EXPECT_NEAR(across, width + p->spanExtra, 0.01f) << p->name;
                }
            }
        }
    }
    // The reverse check: a hazard whose sections or widths no piece offers passes everything
    // above, since it never turns up there, and fails here.
    for (const auto& p : definitions().hazards)
        EXPECT_TRUE(used.count(p.name)) << p.name << " is never placed";
}

TEST(Hazards, WeightRisesOverThePiecesWithNoneAtFirstAndLightBreathers) {
    const auto& all = pieces();
    const int first = definitions().hazardRamp.firstPiece;
    std::vector<float> tenths(10, 0);
    std::vector<int> counted(10, 0);
    float breathers = 0, others = 0;
    int breatherCount = 0, otherCount = 0;
    for (std::size_t k = 0; k < all.size(); ++k) {
        const float w = hazardWeight(all[k]);
        // firstPiece counts from one and k from zero. With a firstPiece of 4, the pieces at k = 0,
        // 1 and 2 must weigh exactly nothing.
        if (static_cast<int>(k) + 1 < first) {
            EXPECT_EQ(w, 0) << all[k]["name"];
        }
        const bool breather = all[k]["meta"]["breather"];
        (breather ? breathers : others) += w;
        ++(breather ? breatherCount : otherCount);
        // Integer division sorts the pieces into ten equal runs: of 150 pieces, k = 0 to 14 fall
        // in tenth 0 and k = 149 in tenth 9. Breathers are left out, as they would pull the mean
        // of their tenth down.
        if (!breather) tenths[k * 10 / all.size()] += w, ++counted[k * 10 / all.size()];
    }
    // Turns the sums into means. The lower bound of one avoids a division by zero when a tenth
    // holds nothing but breathers.
    for (int t = 0; t < 10; ++t) tenths[t] /= std::max(1, counted[t]);
    // A tenth may dip a little below the one before: after a mean of 2.0, anything from 1.7 up
    // passes.
    for (int t = 1; t < 10; ++t)
        EXPECT_GE(tenths[t], tenths[t - 1] * 0.85f)
            << "tenth " << t << " of the ramp is lighter than the one before";
    EXPECT_GT(tenths[9], 4 * tenths[0]);
    EXPECT_LT(breathers / breatherCount, 0.5f * others / otherCount);
}

TEST(Hazards, LoosePropsFallOntoACatchPlaneNamedAndTaggedDeadCollider) {
    int planes = 0;
    for (const Json& piece : pieces())
        for (const Json& slot : child(piece, "Slots")->value("children", Json::array())) {
            const auto props = slotProps(slot);
            // The first prop decides for the whole slot, and an empty slot counts as not loose.
            const bool loose = !props.empty() && hazardProp((*props[0])["template"])->catchPlane;
            const Json* plane = child(slot, "DeadCollider");
            // Checked both ways: a loose prop without a plane fails, and so does a plane in a slot
            // that needs none.
            EXPECT_EQ(plane != nullptr, loose) << piece["name"] << " " << slot["name"];
            if (!plane) continue;
            ++planes;
            EXPECT_EQ(plane->value("tag", ""), "DeadCollider");
            EXPECT_EQ((*plane)["components"][0]["type"], "BoxCollider");
            EXPECT_FALSE((*plane)["components"][0].value("isTrigger", false)) << "props collide with it";
        }
    // Without this the test would pass when no slot held a loose prop at all.
    EXPECT_GT(planes, 10);
}

TEST(Pickups, CoinsKeysAndCheckpointsKeepClearOfHazardsAndTwoPiecesInThreeHaveAKey) {
    int keys = 0;
    for (const Json& piece : pieces()) {
        SCOPED_TRACE(piece["name"].get<std::string>());
        // The pickups are copied into a vector of their own so that the checkpoints can join them
        // and go through the same distance check.
        std::vector<Json> spots = child(piece, "Pickups")->value("children", Json::array());
        // A checkpoint in a hazard would respawn the ball into it.
        for (const Json& spot : child(piece, "ResetRoot")->value("children", Json::array()))
            spots.push_back(spot);
        for (const Json& pickup : spots) {
            keys += pickup["name"] == "Key";
            const Vec3 at = vecOr(pickup["position"]);
            for (const Json& zone : piece["meta"]["hazards"]) {
                const Vec3 h = vecOr(zone["position"]);
                // The distance is measured flat, with height ignored, so a coin floating above a
                // hazard still counts as too near. For a zone with a halfDepth of 1 the pickup
                // must be more than 2.5 m away.
                EXPECT_GT(glm::length(Vec3{at.x - h.x, 0, at.z - h.z}), zone["halfDepth"].get<float>() + 1.5f)
                    << pickup["name"] << " by a " << zone["prop"];
            }
        }
    }
    // This fixes the total over all pieces, not which of them have a key.
    EXPECT_EQ(keys, 100);
}

TEST(Markers, EarlyPiecesCarryTheProgressAndDeathZoneMarkers) {
    bool turntableMarked = false;
    for (const Json& piece : pieces()) {
        const std::string name = piece["name"];
        // Skips the five letters of "Level", so "Level12" gives 12.
        const int number = std::stoi(name.substr(5));
        std::map<std::string, int> markers;
        for (const Json& m : child(piece, "Markers")->value("children", Json::array())) {
            // Counting in a map lets the checks below read an absent marker as zero.
            ++markers[m["name"]];
            EXPECT_EQ(m["template"],
                      std::string(m["name"]).rfind("Cube", 0) == 0 ? "Props/TestEvent" : "Props/TextDie");
        }
        bool turntable = false;
        for (const Json& k : piece["meta"]["modules"]) turntable = turntable || k == "turntable";
        // Each of the six cubes stands exactly once on pieces 1 to 3 and nowhere later. The text
        // zones below need at least one each, with no upper limit.
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(markers["Cube" + std::to_string(k)], number <= 3 ? 1 : 0) << name;
        for (const char* zone : {"text4", "text5"}) EXPECT_EQ(markers[zone] > 0, number <= 3) << name << zone;
        for (const char* zone : {"text1", "text2", "text3"})
            EXPECT_EQ(markers[zone] > 0, turntable && number <= 20) << name << zone;
        turntableMarked = turntableMarked || markers["text1"] > 0;
    }
    // If no early piece had a turntable, the loop would accept the absence of these markers
    // everywhere; this line demands at least one real case.
    EXPECT_TRUE(turntableMarked) << "an early piece with a turntable carries its death markers";
}

TEST(LevelContract, NothingOfAPieceHangsBelowTheKillVolume) {
    for (const Json& piece : pieces()) {
        float lowest = 0;
        // The walk starts at the piece node, so its own position is part of every world matrix and
        // is taken off again to get heights relative to the piece. Column 3 holds a node's origin;
        // the extent of its mesh is not counted.
        forEachPlaced(piece, engine::Mat4(1), [&](const Json&, const engine::Mat4& world) {
            lowest = std::min(lowest, world[3].y - vecOr(piece["position"]).y);
        });
        EXPECT_GT(lowest, -140.0f) << piece["name"];
    }
}

TEST(HazardProps, BrokenPropMetaIsRefusedWithTheTemplateName) {
    const char* cases[] = {
        R"({"height": 1})",
        R"({"sections": []})",
        R"({"sections": ["lane"], "footprint": [0, 1]})",
        R"({"sections": ["lane"], "weight": 2})",
        R"({"sections": ["lane"], "span": "sideways"})",
        R"({"sections": ["lane"], "tuning": {"Axe": {"times": 3}}})",
        R"({"sections": "lane"})",
    };
    for (const char* meta : cases) {
        // A fresh string for each case, so a message left by an earlier one cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(parseHazardProp("Axe", nlohmann::json::parse(meta), error)) << meta;
        EXPECT_NE(error.find("Props/Axe"), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(loadHazardProps(ALTRIX_SOURCE_DIR "/assets/Props", {"NoSuchProp"}, error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace levelgen
