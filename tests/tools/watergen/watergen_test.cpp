// The water pieces as the build generates them: the node contract the water controller finds,
// form changers in pairs around their challenges, a checkpoint after each, the ramp, and
// definitions that name an unknown section refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

TEST(WaterDefinitions, AnUnknownSectionIsRefusedWithItsPiece) {
    const auto file = std::filesystem::temp_directory_path() / "altrix-watergen-bad.json";
    std::ofstream(file) << R"({"levels": [["board"], ["island", "volcano"]]})";
    std::string error;
    EXPECT_FALSE(loadWaterDefinitions(file.string(), error));
    EXPECT_NE(error.find("\"volcano\" in piece 3"), std::string::npos) << error;
    std::filesystem::remove(file);
}

}  // namespace watergen
