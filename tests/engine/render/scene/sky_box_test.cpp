// Sky boxes: the moods of the look and feel, authored gradients and cube maps, and bad files.
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/render/scene/sky_box.h"
#include "engine/scene/registry.h"
#include "engine/scene/resources.h"

namespace engine {
namespace {

using render::SkyBox;

// Checks sky boxes as data, without drawing: the built-in presets, what SkyBox::parse reads from
// JSON, and what it has to refuse. Colours are held as floats from 0 to 1, and bytes() turns them
// back into 0 to 255 so they can be compared exactly with the hex in the text. It rounds because a
// value that float error leaves just under a whole number would otherwise be cut to the one below.
// The presets also serve as the measure for parsed sky boxes that refer to them.
glm::ivec3 bytes(Vec3 c) {
    return glm::ivec3(glm::round(c * 255.0f));
}

TEST(SkyBoxPresets, MoodsCarryTheirTopAndHorizonColours) {
    struct Case {
        const char* mood;
        glm::ivec3 top, horizon;
        bool stars;
    };
    const Case cases[] = {
        {"day", {0x7E, 0xC8, 0xF8}, {0xDD, 0xF3, 0xFF}, false},
        {"sunset", {0xFF, 0x9A, 0x6B}, {0xFF, 0xE3, 0xA8}, false},
        {"night", {0x1B, 0x2A, 0x5A}, {0x5A, 0x4C, 0x9E}, true},
        {"storm", {0x4A, 0x5A, 0x6A}, {0x8E, 0x9B, 0xA8}, false},
    };
    for (const Case& c : cases) {
        auto sky = SkyBox::preset(c.mood);
        ASSERT_TRUE(sky) << c.mood;
        EXPECT_EQ(bytes(sky->gradientSettings().top), c.top) << c.mood;
        EXPECT_EQ(bytes(sky->gradientSettings().horizon), c.horizon) << c.mood;
        EXPECT_EQ(sky->gradientSettings().stars > 0, c.stars) << c.mood;
    }
    // Whatever presetNames() lists has to load, so the list and the lookup cannot drift apart.
    for (const std::string& name : SkyBox::presetNames()) EXPECT_TRUE(SkyBox::preset(name)) << name;
    // Names are matched with their case, and an unknown one gives null.
    EXPECT_FALSE(SkyBox::preset("Day"));
    // A dark sky lights the scene less than a bright one.
    EXPECT_LT(SkyBox::preset("night")->ambient().intensity, SkyBox::preset("day")->ambient().intensity);
}

TEST(SkyBoxJson, GradientFieldsAndPresetReference) {
    // No root is added, as a gradient or a preset needs no files.
    Resources resources;
    auto sky = SkyBox::parse(Json::parse(R"({"type": "gradient", "top": "#102030", "horizon": [1, 0.5, 0],
        "bottom": "#000000", "horizonSharpness": 2, "stars": 0.5})"),
                             "inline", resources);
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->mode(), SkyMode::Gradient);
    EXPECT_EQ(bytes(sky->gradientSettings().top), glm::ivec3(0x10, 0x20, 0x30));
    // Written as plain numbers that floats hold exactly, so it is compared without going through
    // bytes().
    EXPECT_EQ(sky->gradientSettings().horizon, Vec3(1, 0.5f, 0));
    EXPECT_FLOAT_EQ(sky->gradientSettings().horizonSharpness, 2);
    EXPECT_FLOAT_EQ(sky->gradientSettings().stars, 0.5f);

    auto night = SkyBox::parse(Json::parse(R"({"preset": "night"})"), "inline", resources);
    ASSERT_TRUE(night);
    EXPECT_EQ(night->gradientSettings().top, SkyBox::preset("night")->gradientSettings().top);
}

TEST(SkyBoxJson, LightingOfTheMoodIsKeptAndDrivesAmbientAndFog) {
    Resources resources;
    auto sky = SkyBox::parse(Json::parse(R"({"type": "gradient", "top": "#1B2A5A", "horizon": "#5A4C9E",
        "lighting": {"sun": {"colour": "#AFC4FF", "intensity": 0.5, "angles": [40, 120, 0]},
                     "ambient": {"sky": "#404880", "ground": "#201830", "intensity": 0.7},
                     "fog": "#3A3470"}})"),
                             "inline", resources);
    ASSERT_TRUE(sky);
    const render::SkyLighting& l = sky->lighting();
    // Each part of the lighting is optional, so all three are checked before they are read
    // through.
    ASSERT_TRUE(l.sun && l.ambient && l.fog);
    EXPECT_EQ(bytes(l.sun->colour), glm::ivec3(0xAF, 0xC4, 0xFF));
    EXPECT_FLOAT_EQ(l.sun->intensity, 0.5f);
    EXPECT_EQ(l.sun->angles, Vec3(40, 120, 0));
    // The authored ambient has to win over the one worked out from the gradient, whose top is
    // #1B2A5A here.
    EXPECT_EQ(bytes(sky->ambient().sky), glm::ivec3(0x40, 0x48, 0x80));
    EXPECT_FLOAT_EQ(sky->ambient().intensity, 0.7f);
    EXPECT_FLOAT_EQ(sky->ambient().rim, AmbientLight{}.rim) << "left out: the default";
    EXPECT_EQ(bytes(sky->fogColour()), glm::ivec3(0x3A, 0x34, 0x70));

    // Without lighting: no sun, ambient from the sky's colours, fog in the horizon colour.
    auto plain = SkyBox::parse(Json::parse(R"({"preset": "night"})"), "inline", resources);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->lighting().sun);
    EXPECT_EQ(plain->ambient().sky, SkyBox::preset("night")->ambient().sky);
    EXPECT_EQ(plain->fogColour(), plain->gradientSettings().horizon);
}

TEST(SkyBoxJson, MalformedSkyBoxesAreRejectedWithTheirSource) {
    // Each text has one fault, such as two faces where six are needed or angles with two numbers.
    // The last four name a valid preset, so a bad lighting entry alone has to reject the whole sky
    // box.
    const char* cases[] = {
        R"([1, 2])",
        R"({"type": "photo"})",
        R"({"type": "gradient", "top": "blue"})",
        R"({"type": "cubeMap", "faces": ["a", "b"]})",
        R"({"type": "cubeMap", "faces": ["Sky/px", "Sky/nx", "Sky/py", "Sky/ny", "Sky/pz", "Sky/nz"]})",
        R"({"preset": "dusk"})",
        R"({"preset": "day", "lighting": [1]})",
        R"({"preset": "day", "lighting": {"sun": {"angles": [1, 2]}}})",
        R"({"preset": "day", "lighting": {"ambient": {"sky": "light"}}})",
        R"({"preset": "day", "lighting": {"fog": 3}})",
    };
    // Without a root no image can be found, which is what makes the cube map with six well-formed
    // faces fail.
    Resources resources;
    for (const char* text : cases) {
        // A new capture for each case, so a message from an earlier one cannot satisfy the check.
        LogCapture log;
        EXPECT_FALSE(SkyBox::parse(Json::parse(text), "Skies/Broken", resources)) << text;
        // Faces that cannot be found may be logged as missing assets and not under the name of the
        // sky box, so either message will do.
        EXPECT_TRUE(log.contains("Skies/Broken") || log.contains("missing asset"))
            << text << ": " << log.text();
    }
}

}  // namespace
}  // namespace engine
