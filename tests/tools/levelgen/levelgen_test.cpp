// The generated sky pieces: one closed chain of start poses, the node contract the sky controller
// and the ball rely on, the difficulty ramp, and floors that carry the ball along the guide path
// in a real physics world.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/anim/register.h"
#include "engine/physics/physics_registry.h"
#include "engine/physics/physics_world.h"
#include "engine/render/scene/register.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "tests/tools/levelgen/generated_pieces.h"
#include "tools/levelgen/definitions.h"
#include "tools/levelgen/generator.h"

namespace levelgen {
namespace {

using engine::Vec3;

// Follows the names one level at a time, taking the first child that matches, and gives null as
// soon as one is missing. For "a/b" the first step cuts out "a" and sets from to 2, the second
// finds no slash and takes the rest, "b".
const Json* path(const Json& node, const std::string& slashed) {
    const Json* at = &node;
    std::size_t from = 0;
    while (at && from <= slashed.size()) {
        // find gives npos after the last slash; clamping it to the size keeps the sum below from
        // overflowing and ends the loop once from passes the size.
        const std::size_t to = std::min(slashed.find('/', from), slashed.size());
        at = child(*at, slashed.substr(from, to - from));
        from = to + 1;
    }
    return at;
}

// Visits the node itself first and then its children, depth first. Positions are not added up on
// the way.
void forEachNode(const Json& node, const std::function<void(const Json&)>& visit) {
    visit(node);
    if (node.contains("children"))
        for (const Json& c : node["children"]) forEachNode(c, visit);
}

bool hasComponent(const Json& node, const std::string& type) {
    if (!node.contains("components")) return false;
    for (const Json& c : node["components"])
        if (c.value("type", "") == type) return true;
    return false;
}

// The piece without its placed prop templates.
Json withoutProps(Json node) {
    // A node without children is returned as it is, so no empty list is added to it.
    if (!node.contains("children")) return node;
    Json kept = Json::array();
    // The node was passed by value, so moving its children out leaves the caller's piece
    // untouched. A child with a template is dropped along with everything below it.
    for (Json& c : node["children"])
        if (!c.contains("template")) kept.push_back(withoutProps(std::move(c)));
    node["children"] = std::move(kept);
    return node;
}

// World position of a point given in a piece's own frame.
Vec3 toWorld(const Json& piece, Vec3 local) {
    // Reads the yaw alone, in degrees, so a piece is taken to stand upright.
    const float yaw = piece["rotation"][1].get<float>() * engine::kDeg2Rad;
    // A positive yaw turns z towards x: at 90 degrees the local point (0, 0, 5) becomes (5, 0, 0).
    // The height is not changed.
    const Vec3 turned{local.x * std::cos(yaw) + local.z * std::sin(yaw), local.y,
                      -local.x * std::sin(yaw) + local.z * std::cos(yaw)};
    return toVec(piece["position"]) + turned;
}

TEST(LevelChain, EveryCourseEndsOnTheNextPiecesGateAndTheLastClosesTheLoop) {
    const auto& all = pieces();
    ASSERT_EQ(all.size(), 150u);
    for (std::size_t k = 0; k < all.size(); ++k) {
        const Json& piece = all[k];
        // The modulo makes the first piece the successor of the last: k = 149 gives index 0.
        const Json& next = all[(k + 1) % all.size()];
        SCOPED_TRACE(piece["name"].get<std::string>());
        EXPECT_EQ(piece["name"], "Level" + std::to_string(k + 1));
        // The gate is stored in the piece's own frame and the next position in the world, so it
        // has to be converted before the two can be compared.
        const Vec3 gate = toWorld(piece, toVec(piece["meta"]["nextGate"]));
        EXPECT_LT(glm::length(gate - toVec(next["position"])), 0.01f);
        const float yawDifference = next["rotation"][1].get<float>() - piece["rotation"][1].get<float>();
        // Yaws that differ by full turns are equal. Going from 170 to -170 with a gate yaw of 20
        // gives -340 - 20 = -360, which remainder folds to 0.
        const float relative =
            std::remainder(yawDifference - piece["meta"]["nextGateYaw"].get<float>(), 360.0f);
        EXPECT_NEAR(relative, 0, 0.01f);
        const Json& guide = piece["meta"]["guide"];
        // The guide path runs 0.55 above the floor, so its last point is the next gate raised by
        // that much. Its first point lies 5 ahead of the piece's origin at the same height.
        EXPECT_LT(glm::length(toVec(guide.back()) - (toVec(piece["meta"]["nextGate"]) + Vec3{0, 0.55f, 0})),
                  0.01f);
        EXPECT_LT(glm::length(toVec(guide.front()) - Vec3{0, 0.55f, 5}), 0.01f);
    }
}

TEST(LevelChain, GenerationIsDeterministic) {
    // pieces() keeps its result, so the generator has to be called again here for a real second
    // run. Comparing the dumps covers every field of a piece, down to the last digit written.
    const std::vector<Json> again = generatePieces(definitions());
    ASSERT_EQ(again.size(), pieces().size());
    for (std::size_t k = 0; k < again.size(); ++k) EXPECT_EQ(again[k].dump(), pieces()[k].dump()) << k + 1;
}

TEST(LevelContract, EveryPieceCarriesTheControllerNodesTagsAndStaysAboveTheKillVolume) {
    // The empty string admits nodes without a tag. A new tag in the course has to be added here or
    // the test fails.
    const std::set<std::string> tags{"Collision_path", "Collision_pipe",     "Collision_wall",
                                     "Pillar",         "Collision_obstacle", "Sprint",
                                     "Rotate",         "Ball_Stop",          ""};
    for (const Json& piece : pieces()) {
        SCOPED_TRACE(piece["name"].get<std::string>());
        const Json* floor = path(piece, "BeGin/StartPoint/GateFloor");
        ASSERT_TRUE(floor);
        EXPECT_TRUE(hasComponent(*floor, "BoxCollider"));
        EXPECT_TRUE(path(piece, "BeGin/StartPoint/Cube"));
        EXPECT_TRUE(path(piece, "BeGin/StartPoint/StartStop"));
        const Json* resetRoot = child(piece, "ResetRoot");
        ASSERT_TRUE(resetRoot);
        // A ResetRoot without children counts as zero spots and fails the lower bound.
        const std::size_t spots = resetRoot->value("children", Json::array()).size();
        EXPECT_GE(spots, 1u);
        EXPECT_LE(spots, 3u);

        float lowest = 0;
        int floors = 0;
        forEachNode(*child(piece, "Course"), [&](const Json& n) {
            EXPECT_TRUE(tags.count(n.value("tag", ""))) << n.value("tag", "");
            if (n.value("tag", "") == "Collision_path" || n.value("tag", "") == "Collision_pipe") ++floors;
            // Heights are read as written on each node and vertex, without the offsets of the
            // parents. The hazards test of the same limit follows the full transforms.
            if (n.contains("position")) lowest = std::min(lowest, toVec(n["position"]).y);
            if (n.contains("components"))
                for (const Json& c : n["components"])
                    if (c.contains("vertices"))
                        for (const Json& v : c["vertices"]) lowest = std::min(lowest, toVec(v).y);
        });
        EXPECT_GT(floors, 3);
        EXPECT_GT(lowest, -140.0f);
    }
}

TEST(LevelContract, MilestonesOnTheFirstTwoPiecesAndSprintSectionsClosedByAStop) {
    int sprints = 0, spins = 0;
    for (const Json& piece : pieces()) {
        SCOPED_TRACE(piece["name"].get<std::string>());
        std::map<std::string, int> names;
        // Counts the nodes of the whole piece by name, so a name that does not occur reads as zero
        // below.
        forEachNode(piece, [&](const Json& n) { ++names[n.value("name", "")]; });
        const bool opening = piece["name"] == "Level1" || piece["name"] == "Level2";
        for (const char* milestone : {"Event_100m", "Event_200m", "Event_300m"})
            EXPECT_EQ(names[milestone], opening ? 1 : 0) << milestone;
        // Equal counts are what is checked here, not the order of the nodes. A piece with neither
        // passes too.
        EXPECT_EQ(names["Sprint"], names["Ball_Stop"]);
        // A Rotate node never outnumbers the Sprint nodes, so a spin cannot occur in a piece
        // without a sprint.
        EXPECT_LE(names["Rotate"], names["Sprint"]);
        // Adds one for each piece that has a sprint, however many it holds.
        sprints += names["Sprint"] > 0;
        spins += names["Rotate"] > 0;
    }
    EXPECT_GT(sprints, 20);
    EXPECT_GT(spins, 10);
}

TEST(LevelRamp, LengthsWidthsAndModulesFollowTheDifficulty) {
    std::set<std::string> kinds;
    for (const Json& piece : pieces()) {
        SCOPED_TRACE(piece["name"].get<std::string>());
        const float length = piece["meta"]["length"].get<float>();
        EXPECT_GE(length, 150.0f);
        EXPECT_LE(length, 420.0f);
        // Kinds are gathered over all pieces, since no single piece has to contain every one of
        // them.
        for (const Json& k : piece["meta"]["modules"]) kinds.insert(k.get<std::string>());
    }
    for (const char* kind :
         {"lane", "curve", "ramp", "bridge", "stairs", "halfpipe", "pipe", "funnel", "turntable", "gap"})
        EXPECT_TRUE(kinds.count(kind)) << kind;
    // Takes the piece number, which counts from one, and shifts it to the index.
    const auto width = [](int number) { return pieces()[number - 1]["meta"]["laneWidth"].get<float>(); };
    EXPECT_GT(width(3), width(149));
    // Index 9 is Level10, a breather, and its lane must be wider than that of the harder piece
    // just before it.
    EXPECT_TRUE(pieces()[9]["meta"]["breather"].get<bool>());
    EXPECT_GT(width(10), width(9));
}

// The pieces in a real physics world: under every point of the guide path, except over the hole
// of a gap or a crossing, there is solid floor within a short drop, and the guide ends on the next
// gate floor.
class LevelFloors : public ::testing::TestWithParam<int> {};

// Early, middle and late pieces wear their own theme: the floor tiles take its colours and lay
// them in its pattern (whole stripes, two-band checker, three lanes), and its islands grow trees
// or crystals.
TEST(LevelRamp, ThemesChangeColoursPatternsAndDecorAlongTheRamp) {
    // One piece for each theme, with the number of Band children expected under every tile. Zero
    // means the tile is one whole cube that carries the colour itself.
    struct Case {
        int number;
        std::size_t bands;
        const char* island;  // a node every themed island carries, "" for the plain ones
    };
    const Case cases[] = {{1, 0, ""}, {50, 2, "Tree0"}, {140, 3, "Crystal0"}};
    std::vector<std::set<std::string>> colours;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const Palette& theme = definitions().paletteFor(c.number);
        std::set<std::string> allowed(theme.tiles.begin(), theme.tiles.end());
        allowed.insert(theme.tileSecond);
        const Json& piece = pieces()[static_cast<std::size_t>(c.number - 1)];
        std::set<std::string> seen;
        // Gives the colour of a node whose first component draws a cube, and an empty string for
        // anything else.
        const auto cubeColour = [](const Json& n) -> std::string {
            if (!n.contains("components") || n["components"][0].value("mesh", "") != "cube") return "";
            return n["components"][0].value("colour", "");
        };
        forEachNode(*child(piece, "Course"), [&](const Json& tile) {
            const std::string name = tile.value("name", "");
            // Chutes and funnels keep whole tiles under their walls and slopes.
            if (name.find("_Tile") == std::string::npos || child(tile, "WallL") || child(tile, "SlopeL"))
                return;
            // Holds the colours of one tile, its own cube's and those of its bands, so both ways
            // of building a tile go through the same check.
            std::vector<std::string> parts;
            if (const std::string own = cubeColour(tile); !own.empty()) parts.push_back(own);
            std::size_t bands = 0;
            for (const Json& part : tile.value("children", Json::array())) {
                // Other children of a tile, such as rails, are not part of the pattern and must
                // not be counted as bands.
                if (part.value("name", "").rfind("Band", 0) != 0) continue;
                ++bands;
                parts.push_back(cubeColour(part));
            }
            if (parts.empty()) return;  // pipes and halfpipes keep their own look
            EXPECT_EQ(bands, c.bands) << name;
            for (const std::string& colour : parts) {
                seen.insert(colour);
                EXPECT_TRUE(allowed.count(colour)) << name << " is " << colour;
            }
        });
        colours.push_back(seen);
        int islands = 0, themed = 0;
        for (const Json& rock : (*child(piece, "Decor"))["children"]) {
            if (rock.value("name", "").rfind("Rock", 0) != 0) continue;
            ++islands;
            // The plain case has an empty island name, whose first character is the terminator, so
            // nothing is looked up for it.
            if (*c.island && child(rock, c.island)) ++themed;
        }
        EXPECT_GT(islands, 0);
        if (*c.island) {
            // Every island has to carry the decor of its theme; a single bare one makes the counts
            // differ.
            EXPECT_EQ(themed, islands);
        }
    }
    // The colours actually seen are compared, not those the palettes allow, so a theme that is
    // defined but not applied fails here.
    EXPECT_NE(colours[0], colours[1]);
    EXPECT_NE(colours[1], colours[2]);
}

TEST_P(LevelFloors, GuidePathRunsOverSolidFloorOntoTheNextGate) {
    engine::registerPhysicsComponents(engine::ComponentRegistry::shared());
    engine::registerAnimationComponents(engine::ComponentRegistry::shared());
    engine::registerRenderComponents(engine::ComponentRegistry::shared());
    engine::Scene scene;
    auto& world = scene.addService<engine::PhysicsWorld>();
    const int number = GetParam();
    const auto& all = pieces();
    // Loads the piece and its successor, because the guide ends on the successor's gate. For
    // number 150 the indices are 149 and 0.
    for (const int k : {number - 1, number % 150}) {
        // Props are templates of their own library; only the solid course matters here.
        const Json piece = withoutProps(all[static_cast<std::size_t>(k)]);
        auto tmpl = engine::Template::parse(piece, piece["name"].get<std::string>(), scene.resources());
        ASSERT_TRUE(tmpl);
        ASSERT_TRUE(scene.instantiate(*tmpl));
    }
    scene.frame(0.03f);
    const Json& piece = all[static_cast<std::size_t>(number - 1)];
    const Json& guide = piece["meta"]["guide"];
    int holes = 0;  // runs of guide points without floor
    bool inHole = false;
    for (std::size_t i = 0; i < guide.size(); ++i) {
        const Vec3 point = toWorld(piece, toVec(guide[i]));
        // The ray starts 1.5 above the guide point and is 4 long, so it finds floor down to 2.5
        // below the point.
        const auto hit = world.raycast(point + Vec3{0, 1.5f, 0}, Vec3{0, -1, 0}, 4.0f);
        // Counts the start of each run without floor and not each point: hit, miss, miss, hit,
        // miss makes two holes.
        holes += !hit && !inHole;
        inHole = !hit;
        if (!hit) continue;
        // A point 0.55 above its floor gives a distance of 2.05, which leaves a quarter of a metre
        // for slopes and edges.
        EXPECT_LT(hit->distance, 2.3f) << "guide point " << i;
        // The next gate floor, or the next course's floor running under it.
        if (i + 1 == guide.size()) {
            EXPECT_TRUE(hit->node->name() == "GateFloor" || hit->node->name() == "S0_Floor0")
                << hit->node->name();
        }
    }
    int gaps = 0;
    // Gaps are jumped; crossings are crossed on a course prop.
    for (const Json& k : piece["meta"]["modules"]) gaps += k == "gap" || k == "crossing";
    // This is an upper bound, as a gap that falls between two guide points goes unseen in the loop
    // above. The finer sampling below measures the length of the holes.
    EXPECT_LE(holes, gaps) << "floor missing under the guide";

    // No hole along the guide is longer than the widest gap the definitions allow: a jump the
    // ball makes at cruising speed.
    float widest = 0;
    for (const auto& m : definitions().modules) widest = std::max(widest, m.gap.max);
    // The current hole is carried over from one segment to the next, so a hole that crosses a
    // guide point is measured whole.
    float hole = 0, longest = 0;
    for (std::size_t i = 0; i + 1 < guide.size(); ++i) {
        const Vec3 a = toWorld(piece, toVec(guide[i])), b = toWorld(piece, toVec(guide[i + 1]));
        // Adding one keeps each step under 0.25 and stops the count from being zero when two
        // points coincide. A segment of 1 m gets 5 steps of 0.2.
        const int steps = static_cast<int>(glm::length(b - a) / 0.25f) + 1;
        // The end of a segment is left out because it is the start of the next one and would be
        // counted twice.
        for (int k = 0; k < steps; ++k) {
            const Vec3 point = glm::mix(a, b, static_cast<float>(k) / static_cast<float>(steps));
            const bool floor = world.raycast(point + Vec3{0, 1.5f, 0}, Vec3{0, -1, 0}, 4.0f).has_value();
            // Each sample without floor adds one step length and any floor sets the sum back to
            // zero, so five misses in a row at 0.2 make a hole of 1 m.
            hole = floor ? 0 : hole + glm::length(b - a) / static_cast<float>(steps);
            longest = std::max(longest, hole);
        }
    }
    // The sampled length can exceed the real one by up to a step, and the 0.3 covers that: with a
    // widest gap of 8, up to 8.3 passes.
    EXPECT_LE(longest, widest + 0.3f) << "a hole longer than any gap";
}

// Each number runs as a test of its own with a new scene. 150 is included for the step back to the
// first piece.
INSTANTIATE_TEST_SUITE_P(Sample, LevelFloors, ::testing::Values(1, 2, 3, 10, 50, 77, 100, 133, 149, 150));

TEST(LevelDefinitions, BrokenDefinitionsAreRefusedWithTheFaultyMember) {
    // The error is a fragment that must occur in the message, so the rest of the wording can
    // change without breaking the test.
    struct Case {
        const char* json;
        const char* error;
    };
    // The later cases carry valid modules and a palette so that parsing gets as far as the member
    // under test.
    const Case cases[] = {
        {R"([1, 2])", "not a JSON object"},
        {R"({"pieces": 2})", "pieces must be at least 3"},
        {R"({"modules": [{"kind": "curve", "length": [40, 20]}]})", "modules[0].length must be [min, max]"},
        {R"({"modules": [{"kind": "ramp", "length": [20, 30]}]})", "needs a lane"},
        {R"({"modules": [{"kind": "lane", "length": "long"}]})", "modules[0].length has the wrong type"},
        {R"({"modules": [{"kind": "lane", "length": [20, 30]}], "finales": [{"kind": "fly"}]})",
         "sprint or spin"},
        {R"({"modules": [{"kind": "lane", "length": [20, 30]}],
             "palette": {"tiles": ["#FFFFFF"], "rails": ["#FFFFFF"], "rock": ["#000000"]},
             "themes": [{"fromPiece": 10, "pattern": "dots"}]})",
         "themes[0].pattern must be"},
        {R"({"modules": [{"kind": "lane", "length": [20, 30]}],
             "palette": {"tiles": ["#FFFFFF"], "rails": ["#FFFFFF"], "rock": ["#000000"]},
             "themes": [{"fromPiece": 10}, {"fromPiece": 5}]})",
         "themes[1].fromPiece must come after"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseDefinitions(nlohmann::json::parse(c.json), error)) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    // A missing file must be reported as unreadable and not as broken JSON.
    EXPECT_FALSE(loadDefinitions("/nonexistent/modules.json", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace levelgen
