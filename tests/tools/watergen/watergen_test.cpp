// The water pieces as the build generates them: the node contract the water controller finds,
// form changers in pairs around their challenges, a checkpoint after each, the ramp, the themes
// along it that change only the look, and faulty definitions refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "tools/watergen/water_piece.h"

namespace watergen {
namespace {

const WaterDefinitions& definitions() {
    static const WaterDefinitions defs = [] {
        std::string error;
        auto d = loadWaterDefinitions(ALTRIX_SOURCE_DIR "/tools/watergen/water.json", error);
        EXPECT_TRUE(d) << error;
        return d.value_or(WaterDefinitions{});
    }();
    return defs;
}

const Json* child(const Json& node, const std::string& name) {
    if (!node.contains("children")) return nullptr;
    for (const Json& c : node["children"])
        if (c["name"] == name) return &c;
    return nullptr;
}

const Json* component(const Json& node, const std::string& type) {
    if (!node.contains("components")) return nullptr;
    for (const Json& c : node["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

// The piece as the physics and the bot meet it: without the decoration and without the keys that
// only colour the parts.
Json solidPart(const Json& node) {
    if (node.is_array()) {
        Json out = Json::array();
        for (const Json& n : node)
            if (!n.is_object() || n.value("name", "") != "Decor") out.push_back(solidPart(n));
        return out;
    }
    if (!node.is_object()) return node;
    Json out = Json::object();
    for (const auto& [key, value] : node.items())
        if (key != "colour" && key != "secondColour" && key != "emission" && key != "specular")
            out[key] = solidPart(value);
    return out;
}

void forEachNode(const Json& node, const std::function<void(const Json&)>& visit) {
    visit(node);
    for (const Json& c : node.value("children", Json::array())) forEachNode(c, visit);
}

}  // namespace

TEST(WaterPieces, EveryPieceCarriesTheFinishCheckpointAndChangerNodes) {
    const std::vector<Json> pieces = buildWaterPieces(definitions());
    ASSERT_EQ(pieces.size(), 15u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Json& piece = pieces[i];
        SCOPED_TRACE(piece["name"].get<std::string>());
        EXPECT_EQ(piece["name"], "Water_Level" + std::to_string(i + 2));
        const Json* point = child(piece, "PointRoot");
        ASSERT_TRUE(point);
        const Json* win = child(*point, "GameWin");
        ASSERT_TRUE(win);
        ASSERT_GE((*win)["children"].size(), 5u) << "children 0 and 4 are shown and hidden at the win";
        EXPECT_FALSE((*win)["children"][4].value("active", true)) << "the celebration waits for the win";
        EXPECT_TRUE(child(*win, "CameraPoint_Win"));
        EXPECT_TRUE(child(*win, "BallWin"));
        const Json* trigger = child(*win, "Win");
        ASSERT_TRUE(trigger);
        EXPECT_EQ((*trigger)["tag"], "Win");
        ASSERT_TRUE(component(*trigger, "BoxCollider"));
        EXPECT_TRUE((*component(*trigger, "BoxCollider"))["isTrigger"].get<bool>());

        // Changers come in pairs: a small or big one before its challenge, a normal one after, with
        // a checkpoint between them so that a respawn never lands before a used changer.
        const Json* changers = child(piece, "ResetRoot");
        const Json* checkpoints = child(piece, "OtherRoot");
        ASSERT_TRUE(changers && checkpoints);
        const Json& forms = piece["meta"]["forms"];
        ASSERT_EQ(forms.size() % 2, 0u);
        const std::size_t changerCount = changers->contains("children") ? (*changers)["children"].size() : 0;
        ASSERT_EQ(changerCount, forms.size());
        for (std::size_t f = 0; f < forms.size(); f += 2) {
            EXPECT_NE(forms[f]["form"], "normalBall");
            EXPECT_EQ(forms[f + 1]["form"], "normalBall");
            const float from = forms[f]["position"][2], to = forms[f + 1]["position"][2];
            int between = 0;
            for (const Json& c : (*checkpoints)["children"]) {
                EXPECT_EQ(c["template"], "Props/Resurgence");
                const float z = c["position"][2];
                between += z > from && z < to;
            }
            EXPECT_EQ(between, 1);
            const Json& changer = (*changers)["children"][f];
            EXPECT_EQ(changer["template"], "Props/BallConversion");
            EXPECT_EQ(changer["fields"]["BallConversion"]["ballType"],
                      forms[f]["form"] == "smallBall" ? 1 : 2);
        }
        EXPECT_GE(piece["meta"]["guide"].size(), 10u);
    }
}

TEST(WaterPieces, TheCourseGrowsLongerAndHarderAndRepeatsItself) {
    const std::vector<Json> pieces = buildWaterPieces(definitions());
    const Json& first = pieces.front()["meta"];
    const Json& last = pieces.back()["meta"];
    EXPECT_GT(last["length"].get<float>(), first["length"].get<float>() * 2);
    EXPECT_TRUE(first["hazards"].empty()) << "the first level teaches rolling";
    EXPECT_TRUE(first["forms"].empty());
    EXPECT_GE(last["hazards"].size(), 4u);
    EXPECT_GE(last["forms"].size(), 6u);
    EXPECT_EQ(buildWaterPieces(definitions()), pieces) << "the same definitions give the same pieces";
}

// A theme recolours the parts, lays the planks and dresses the islands, and nothing else: the
// pieces with every theme taken away have the same solid parts, hazards, coins, checkpoints and
// meta, and the decoration never collides.
TEST(WaterThemes, ChangeOnlyTheLook) {
    WaterDefinitions plain = definitions();
    ASSERT_FALSE(plain.themes.empty());
    plain.themes.clear();
    const std::vector<Json> themed = buildWaterPieces(definitions()), unthemed = buildWaterPieces(plain);
    ASSERT_EQ(themed.size(), unthemed.size());
    for (std::size_t i = 0; i < themed.size(); ++i) {
        SCOPED_TRACE(themed[i]["name"].get<std::string>());
        EXPECT_EQ(solidPart(themed[i]), solidPart(unthemed[i]));
        forEachNode(*child(themed[i], "Decor"), [](const Json& n) {
            for (const Json& c : n.value("components", Json::array()))
                EXPECT_EQ(c["type"].get<std::string>().find("Collider"), std::string::npos) << n["name"];
        });
    }
}

// Levels 1, 8 and 15 wear their own theme: the islands and boards take its colours, the planks
// lie in its pattern (whole rows, half rows of a checker, side and middle lanes) and its props
// stand round the islands, none of the other themes'.
TEST(WaterThemes, ColoursPlanksAndIslandPropsChangeAlongTheRamp) {
    struct Case {
        int piece;
        std::set<float> plankShares;  // plank widths over the board's
        const char* prop;
    };
    const Case cases[] = {{2, {1.0f}, "Palm"}, {9, {0.5f}, "Coral"}, {16, {0.3f, 0.4f}, "Lamp"}};
    const std::vector<Json> pieces = buildWaterPieces(definitions());
    std::set<std::string> sands, woods;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        const WaterTheme& theme = definitions().themeFor(c.piece);
        const Json& piece = pieces[static_cast<std::size_t>(c.piece - definitions().firstPiece)];
        float boardWidth = 0;
        for (const Json& part : (*child(piece, "Course"))["children"]) {
            const std::string name = part["name"];
            const std::string colour = (*component(part, "MeshRenderer"))["colour"];
            if (name.rfind("Island", 0) == 0 || name.rfind("Start", 0) == 0) {
                EXPECT_EQ(colour, theme.colour("sand"));
            }
            if (name.rfind("Board", 0) == 0) {
                EXPECT_EQ(colour, theme.colour("wood"));
                boardWidth = part["components"][0]["size"][0];
            }
        }
        ASSERT_GT(boardWidth, 0);
        sands.insert(theme.colour("sand"));
        woods.insert(theme.colour("wood"));
        std::set<float> shares;
        std::map<std::string, int> props;
        for (const Json& part : (*child(piece, "Decor"))["children"]) {
            const std::string name = part["name"];
            if (name.rfind("Plank", 0) == 0) {
                const float width = part["components"][0]["size"][0].get<float>() + 0.06f;
                shares.insert(std::round(width / boardWidth * 10) / 10);
                EXPECT_NE(part["components"][0]["colour"], theme.colour("wood")) << "the board shows through";
            }
            for (const char* kind : {"Palm", "Coral", "Lamp"})
                if (name.rfind(kind, 0) == 0 &&
                    std::isdigit(static_cast<unsigned char>(name[std::strlen(kind)])))
                    ++props[kind];
        }
        EXPECT_EQ(shares, c.plankShares);
        ASSERT_EQ(props.size(), 1u);
        EXPECT_EQ(props.begin()->first, c.prop);
    }
    EXPECT_EQ(sands.size(), 3u);
    EXPECT_EQ(woods.size(), 3u);
}

TEST(WaterDefinitions, FaultyDefinitionsAreRefusedWithTheFaultNamed) {
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"levels": [["board"], ["island", "volcano"]]})", "\"volcano\" in piece 3"},
        {R"({"palette": {"planks": "zigzag"}, "levels": [["board"]]})", "palette.planks must be"},
        {R"({"themes": [{"fromPiece": 5, "decor": "jungle"}], "levels": [["board"]]})",
         "themes[0].decor must be"},
        {R"({"themes": [{"fromPiece": 6}, {"fromPiece": 4}], "levels": [["board"]]})",
         "themes[1].fromPiece must come after"},
        {R"({"palette": {"sand": 7}, "levels": [["board"]]})", "palette.sand must be a text"},
    };
    const auto file = std::filesystem::temp_directory_path() / "altrix-watergen-bad.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::ofstream(file) << c.json;
        std::string error;
        EXPECT_FALSE(loadWaterDefinitions(file.string(), error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::filesystem::remove(file);
}

}  // namespace watergen
