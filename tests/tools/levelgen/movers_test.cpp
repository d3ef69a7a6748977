// The course props the generator puts on the sky pieces: every kind is met within the first 40
// pieces and keeps coming back; every crossing's hole has its one way across, mounted to span
// exactly that hole; lane props keep clear of the hazards and nothing is placed on breathers;
// coins and checkpoints keep clear of them, and a saucer, which stays at the far side once used,
// is followed by a checkpoint past its landing.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/base/math.h"
#include "tests/tools/levelgen/generated_pieces.h"

namespace levelgen {
namespace {

using engine::Vec3;

int numberOf(const Json& piece) {
    return std::stoi(piece["name"].get<std::string>().substr(5));
}

const Json* slotOf(const Json& piece, const Json& mover) {
    return child(*child(piece, "Movers"), mover["slot"].get<std::string>());
}

}  // namespace

TEST(Movers, EveryKindIsMetWithinTheFirstFortyPiecesAndComesBack) {
    std::map<std::string, int> early, later;
    for (const Json& piece : pieces())
        for (const Json& m : piece["meta"]["movers"]) ++(numberOf(piece) <= 40 ? early : later)[m["kind"]];
    for (const MoverKind& kind : definitions().movers.kinds) {
        SCOPED_TRACE(kind.kind);
        EXPECT_GE(early[kind.kind], 1);
        EXPECT_LE(kind.firstPiece, 40);
        EXPECT_GE(later[kind.kind], 5) << "met often after its introduction";
    }
}

TEST(Movers, EachKindFirstAppearsOnItsOwnPieceRightAfterTheOpeningLane) {
    for (const MoverKind& kind : definitions().movers.kinds) {
        SCOPED_TRACE(kind.kind);
        for (const Json& piece : pieces()) {
            const int number = numberOf(piece);
            bool here = false;
            for (const Json& m : piece["meta"]["movers"]) here = here || m["kind"] == kind.kind;
            if (number < kind.firstPiece) {
                EXPECT_FALSE(here) << number;
            }
            if (number == kind.firstPiece) {
                EXPECT_TRUE(here);
                EXPECT_EQ(piece["meta"]["modules"][1], kind.section);
            }
        }
    }
}

// A crossing is an 8 m hole; its one prop spans it: the shuttle's deck rests just past the take-
// off edge and travels to just short of the landing edge, the saucer flies from before the hole
// to past it, the pad pushes up and along the course in the world.
TEST(Movers, EveryCrossingHasOneWayAcrossThatSpansItsHole) {
    for (const Json& piece : pieces()) {
        SCOPED_TRACE(piece["name"].get<std::string>());
        int crossings = 0, ways = 0;
        for (const Json& k : piece["meta"]["modules"]) crossings += k == "crossing";
        for (const Json& m : piece["meta"]["movers"]) {
            if (m["hole"].get<float>() <= 0) continue;
            ++ways;
            EXPECT_FLOAT_EQ(m["hole"].get<float>(), 8);
            const Json* slot = slotOf(piece, m);
            ASSERT_TRUE(slot);
            const Json& prop = (*slot)["children"][0];
            EXPECT_EQ(prop["template"], "Props/" + m["prop"].get<std::string>());
            const std::string kind = m["kind"];
            if (kind == "shuttle") {
                const Vec3 start = toVec(prop["position"]);
                const Vec3 end = toVec(prop["fields"]["MoveBlock"]["EndPosition"]);
                EXPECT_NEAR(start.z, 1.6f, 1e-3f);
                EXPECT_NEAR(end.z, 8 - 1.6f, 0.1f) << "the deck (3 m) stops 0.1 m short of the landing";
                EXPECT_NEAR(end.x, 0, 0.3f);
                EXPECT_TRUE(prop["fields"]["MoveBlock"]["IsPlayer"].get<bool>());
            } else if (kind == "saucer") {
                EXPECT_GT(prop["fields"]["UFOMove"]["EndPosition"][2].get<float>(), 8 + 1.5f);
                bool checkpointPast = false;
                for (const Json& spot : child(piece, "ResetRoot")->value("children", Json::array()))
                    checkpointPast =
                        checkpointPast || spot["name"].get<std::string>().rfind("Carried", 0) == 0;
                EXPECT_TRUE(checkpointPast);
            } else if (kind == "jumpPad") {
                const Vec3 push = toVec(prop["fields"]["Obj_Spring"]["addForce"]);
                EXPECT_NEAR(push.y, 6, 0.5f);
                EXPECT_NEAR(glm::length(Vec3{push.x, 0, push.z}), 4, 0.5f);
            }
        }
        EXPECT_EQ(ways, crossings);
        EXPECT_LE(child(piece, "ResetRoot")->value("children", Json::array()).size(), 3u);
    }
}

// No hazard stands on a mover's stretch and no coin on a lane prop's.
TEST(Movers, PropsKeepClearOfHazardsCoinsOfThemAndBreathersHaveNone) {
    for (const Json& piece : pieces()) {
        SCOPED_TRACE(piece["name"].get<std::string>());
        if (piece["meta"]["breather"].get<bool>()) {
            EXPECT_TRUE(piece["meta"]["movers"].empty());
        }
        for (const Json& m : piece["meta"]["movers"]) {
            const float along = m["along"].get<float>(), half = m["halfDepth"].get<float>();
            for (const Json& h : piece["meta"]["hazards"]) {
                EXPECT_GT(std::abs(h["along"].get<float>() - along), half)
                    << "a " << h["prop"] << " on a " << m["kind"];
            }
            if (m["hole"].get<float>() > 0) continue;  // a crossing has no coins at all
            const Vec3 at = toVec(m["position"]);
            for (const Json& coin : child(piece, "Pickups")->value("children", Json::array())) {
                const Vec3 c = toVec(coin["position"]);
                EXPECT_GT(glm::length(Vec3{c.x - at.x, 0, c.z - at.z}), half)
                    << coin["name"] << " on a " << m["kind"];
            }
        }
    }
}

}  // namespace levelgen
