// The definitions' reader and the drawing rules, on small definitions made here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "tools/sprites/definition_parser.h"
#include "tools/sprites/font.h"
#include "tools/sprites/sprite_renderer.h"

namespace sprites_test {
namespace {

using nlohmann::json;
using tools::sprites::Canvas;
using tools::sprites::DefinitionError;

// Wraps the layers in a 64 by 64 sprite named "s". `extra` lands inside the same JSON object just
// before "sprites", so it must end with a comma, as the "groups" texts do.
std::string oneSprite(const std::string& layers, const std::string& extra = "") {
    return R"({)" + extra + R"("sprites": [{"name": "s", "size": [64, 64], "layers": [)" + layers + "]}]}";
}

// Loaded on the first call and then shared by the tests, so the font file is not read again for
// each drawing.
const tools::sprites::Font& font() {
    static const tools::sprites::Font loaded(ALTRIX_SPRITE_FONT, 0);
    return loaded;
}

// Parses and draws the first sprite in one go. An error in the definition leaves as an exception,
// which suits tests whose definitions are meant to be valid.
Canvas draw(const std::string& document) {
    const tools::sprites::SpriteSet set = tools::sprites::parseSpriteSet(json::parse(document));
    return tools::sprites::renderSprite(set.sprites.at(0), font());
}

// Each case pairs a definition with a fragment of its message. The group that uses itself would
// nest without end, so the limit on depth is what stops it. In the slice case the first and third
// borders take 32 + 32 of the sprite's 64 pixels, which leaves nothing between them.
TEST(SpriteDefinitions, MistakesAreReportedWithSpriteLayerAndField) {
    const struct {
        std::string json;
        std::string expected;
    } cases[] = {
        {oneSprite(R"({"type": "hexagon"})"),
         "sprite \"s\" layer 1 field \"type\" has an unknown value \"hexagon\""},
        {oneSprite(R"({"type": "circle", "centre": [32, 32], "radius": 10, "fill": "#12345"})"),
         "layer 1 field \"fill\" colour \"#12345\""},
        {oneSprite(R"({"type": "circle", "centre": [32, 32], "radius": 10})"), "has neither \"fill\""},
        {oneSprite(R"({"type": "circle", "centre": [32], "radius": 10, "fill": "#FFFFFF"})"),
         "field \"centre\" must be a list of 2 numbers"},
        {oneSprite(R"({"type": "use", "group": "nowhere", "at": [0, 0]})"), "unknown group \"nowhere\""},
        {oneSprite(
             R"({"type": "use", "group": "loop", "at": [0, 0]})",
             R"("groups": {"loop": {"size": [8, 8], "layers": [{"type": "use", "group": "loop", "at": [4, 4]}]}},)"),
         "nests groups deeper than"},
        {oneSprite(
             R"({"type": "use", "group": "g", "at": [32, 32], "rotate": 30})",
             R"("groups": {"g": {"size": [8, 8], "layers": [{"type": "text", "text": "a", "at": [4, 4], "size": 8}]}},)"),
         "text inside a turned group"},
        {R"({"sprites": [{"name": "s", "size": [64, 64], "slice": [32, 0, 32, 0], "layers": [
             {"type": "circle", "centre": [32, 32], "radius": 10, "fill": "#FFFFFF"}]}]})",
         "leaves no middle to stretch"},
        {R"({"sprites": [{"name": "../s", "size": [64, 64], "layers": []}]})", "needs a plain \"name\""},
        {R"({"sprites": [{"name": "s", "size": [0, 64], "layers": []}]})", "field \"size\""},
        {R"({"sprites": [{"name": "s", "size": [8, 8], "layers": [{"type": "circle", "centre": [4, 4], "radius": 2, "fill": "#FFFFFF"}]},
                         {"name": "s", "size": [8, 8], "layers": [{"type": "circle", "centre": [4, 4], "radius": 2, "fill": "#FFFFFF"}]}]})",
         "sprite \"s\" is defined twice"},
    };
    for (const auto& broken : cases) {
        try {
            tools::sprites::parseSpriteSet(json::parse(broken.json));
            // Reached when a broken definition is accepted; the loop then goes on with the next
            // case.
            ADD_FAILURE() << "accepted " << broken.json;
        } catch (const DefinitionError& error) {
            // Looks for the fragment anywhere in the message, so the text around it is free to
            // change.
            EXPECT_NE(std::string(error.what()).find(broken.expected), std::string::npos) << error.what();
        }
    }
}

// Antialiased coverage adds up to the true area, and the edge is a ramp, not a staircase.
TEST(SpriteDrawing, ShapesCoverTheirTrueAreaWithSoftEdges) {
    // The areas come from geometry. The ring's width straddles its radius, so 20 with width 6 runs
    // from 17 to 23. Rounding four corners of radius 10 removes (4 - pi) * 100, about 86, from
    // 1200. The triangle is half the cross product of two sides, (1760 - 40) / 2 = 860. Turning a
    // 40 by 20 rectangle leaves its area at 800.
    const struct {
        std::string layer;
        double area;
    } shapes[] = {
        {R"({"type": "circle", "centre": [32, 32], "radius": 20.3, "fill": "#FFFFFF"})", M_PI * 20.3 * 20.3},
        {R"({"type": "ring", "centre": [32, 32], "radius": 20, "width": 6, "fill": "#FFFFFF"})",
         M_PI * (23 * 23 - 17 * 17)},
        {R"({"type": "roundRect", "rect": [8.5, 10, 40, 30], "radius": 10, "fill": "#FFFFFF"})",
         40 * 30 - (4 - M_PI) * 100},
        {R"({"type": "polygon", "points": [[10, 10], [50, 14], [20, 54]], "fill": "#FFFFFF"})",
         std::abs((40.0 * 44 - 4.0 * 10) / 2.0)},
        {R"({"type": "roundRect", "rect": [12, 22, 40, 20], "radius": 0, "rotate": 30, "fill": "#FFFFFF"})",
         800.0},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.layer);
        const Canvas canvas = draw(oneSprite(shape.layer));
        double covered = 0.0;
        int partial = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // A pixel's alpha is the share of it the shape covers, so the sum over the canvas
                // is the area in pixels.
                covered += canvas.at(x, y).a;
                // The comparison adds 1 for each pixel that is clearly neither empty nor full.
                partial += canvas.at(x, y).a > 0.05f && canvas.at(x, y).a < 0.95f;
            }
        EXPECT_NEAR(covered, shape.area, shape.area * 0.01);
        // A renderer that switched pixels fully on or off could still come close to the area, but
        // it would leave no partial pixels.
        EXPECT_GT(partial, 10);
    }
}

// Edge pixels keep the shape's own colour (no dark fringe when straight alpha is filtered), and
// the clear pixels beside them carry it too.
TEST(SpriteDrawing, EdgesKeepTheirColourInStraightAlpha) {
    const Canvas canvas =
        draw(oneSprite(R"({"type": "circle", "centre": [32, 32], "radius": 20.4, "fill": "#FF8A00"})"));
    // Four bytes a pixel, row by row, with the colour not multiplied by alpha; hence the index (y
    // * 64 + x) * 4 below.
    const std::vector<std::uint8_t> rgba = canvas.toRgba8();
    int edges = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::uint8_t* p = &rgba[(y * 64 + x) * 4];
            // Measured from the pixel's centre, half a pixel in from its corner.
            const double r = std::hypot(x + 0.5 - 32, y + 0.5 - 32);
            // Skips opaque pixels and those far outside. What remains is the soft rim of the
            // circle, whose radius is 20.4, and a band of clear pixels about three wide around it.
            // If those held black, filtering would mix it into the edge.
            if (p[3] == 255 || r > 23.5) continue;
            ++edges;
            // The three channels of #FF8A00, with a little room for rounding to bytes.
            EXPECT_NEAR(p[0], 0xFF, 2) << x << "," << y;
            EXPECT_NEAR(p[1], 0x8A, 2) << x << "," << y;
            EXPECT_NEAR(p[2], 0x00, 2) << x << "," << y;
        }
    // Guards against a loop that skipped everything. The band between radius 20.4 and 23.5 alone
    // has an area of about 430 pixels.
    EXPECT_GT(edges, 100);
}

TEST(SpriteDrawing, CutsMakeHolesAndClipsKeepInside) {
    // The cut takes radius 10 out of a disc of radius 28. The centre is therefore empty, while
    // (32, 12), about 19.5 from the centre, lies in the ring that remains.
    const Canvas cut = draw(oneSprite(
        R"({"type": "circle", "centre": [32, 32], "radius": 28, "fill": "#FFFFFF", "cut": {"type": "circle", "centre": [32, 32], "radius": 10}})"));
    EXPECT_EQ(cut.at(32, 32).a, 0.0f);
    EXPECT_FLOAT_EQ(cut.at(32, 12).a, 1.0f);
    // What is left must lie in both shapes. The corner (2, 2) is in the rectangle but outside the
    // circle, (32, 20) is in both, and (32, 44) is in the circle but below the rectangle, which
    // ends at 32.
    const Canvas clipped = draw(oneSprite(
        R"({"type": "roundRect", "rect": [0, 0, 64, 32], "radius": 0, "fill": "#FFFFFF", "clip": {"type": "circle", "centre": [32, 32], "radius": 20}})"));
    EXPECT_EQ(clipped.at(2, 2).a, 0.0f);
    EXPECT_FLOAT_EQ(clipped.at(32, 20).a, 1.0f);
    EXPECT_EQ(clipped.at(32, 44).a, 0.0f);
}

// A group placed by "use" lands with its centre on "at", scaled and turned about that centre.
TEST(SpriteDrawing, GroupsArePlacedByTheirCentre) {
    const std::string groups =
        R"("groups": {"bar": {"size": [20, 10], "layers": [{"type": "roundRect", "rect": [0, 0, 20, 10], "radius": 0, "fill": "#FFFFFF"}]}},)";
    // Doubling makes the bar 40 by 20 and the quarter turn stands it up, so it covers x from 30 to
    // 50 and y from 4 to 44.
    const Canvas canvas = draw(
        oneSprite(R"({"type": "use", "group": "bar", "at": [40, 24], "scale": 2, "rotate": 90})", groups));
    // Turned upright and doubled: 20 wide and 40 tall around (40, 24).
    EXPECT_FLOAT_EQ(canvas.at(40, 24).a, 1.0f);
    // Without the turn the bar would reach up no further than y = 14, so this point shows that it
    // was turned.
    EXPECT_FLOAT_EQ(canvas.at(40, 6).a, 1.0f);
    // Without the doubling the upright bar would begin at x = 35, so this point shows that it was
    // scaled.
    EXPECT_FLOAT_EQ(canvas.at(31, 24).a, 1.0f);
    // Just outside the left edge at 30. A doubled bar that was not turned would cover this point.
    EXPECT_EQ(canvas.at(28, 24).a, 0.0f);
    EXPECT_EQ(canvas.at(40, 2).a, 0.0f);
}

TEST(SpriteDrawing, ShadowsFallOffsetAndSoft) {
    // The circle covers y from 14 to 34 and its shadow, moved down by 12, from 26 to 46. At y = 44
    // there is shadow alone, y = 6 lies above both, and y = 49 is about three pixels past the
    // shadow's edge, where the blur alone can reach.
    const Canvas canvas = draw(oneSprite(
        R"({"type": "circle", "centre": [32, 24], "radius": 10, "fill": "#FFFFFF", "shadow": {"offset": [0, 12], "blur": 3, "colour": "#000000"}})"));
    EXPECT_GT(canvas.at(32, 44).a, 0.5f) << "no shadow below";
    EXPECT_LT(canvas.at(32, 44).r, 0.01f) << "the shadow is not its colour";
    EXPECT_EQ(canvas.at(32, 6).a, 0.0f) << "shadow above the shape";
    EXPECT_GT(canvas.at(32, 49).a, 0.0f);
    EXPECT_LT(canvas.at(32, 49).a, canvas.at(32, 44).a) << "the shadow has a hard edge";
}

TEST(SpriteText, TextIsCentredOnItsPointWithOutlineAroundFill) {
    const Canvas canvas = draw(oneSprite(
        R"({"type": "text", "text": "开始", "at": [32, 32], "size": 28, "fill": "#FFFFFF", "outline": {"width": 3, "colour": "#5A2D00"}})"));
    // Sums for the centre of gravity, with alpha as the weight and positions taken at pixel
    // centres.
    double weight = 0.0, sumX = 0.0, sumY = 0.0;
    int white = 0, dark = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const auto& p = canvas.at(x, y);
            weight += p.a;
            sumX += p.a * (x + 0.5);
            sumY += p.a * (y + 0.5);
            white += p.a > 0.99f && p.r > 0.97f && p.g > 0.97f;
            // The outline's 0x5A and 0x2D are 0.353 and 0.176 of full scale, just below these
            // limits. Demanding near-full alpha keeps soft edge pixels out of both counts.
            dark += p.a > 0.99f && p.r < 0.4f && p.g < 0.2f;
        }
    // Stops here if next to nothing was drawn, since the averages below divide by this sum.
    ASSERT_GT(weight, 200.0);
    EXPECT_NEAR(sumX / weight, 32.0, 2.0);
    EXPECT_NEAR(sumY / weight, 32.0, 3.0);
    EXPECT_GT(white, 60);
    EXPECT_GT(dark, 60);
}

TEST(SpriteText, GlyphsTheFontLacksAreNamed) {
    EXPECT_TRUE(font().missing("胜利! ×5 +50 领取成功").empty());
    // The three escaped bytes are the UTF-8 form of U+E000, a private-use code point with no
    // standard character. It sits between two characters the font has, so the result must single
    // it out.
    const std::vector<char32_t> missing = font().missing("开\xEE\x80\x80始");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0], U'\uE000');
}

// Runs the tool and returns what it printed, with the shell's status in `status`, where zero means
// success. The log goes beside `output`, so that parent directory must already exist, and a second
// run with the same parent overwrites it.
std::string runTool(const std::filesystem::path& definitions, const std::filesystem::path& output,
                    int& status) {
    const std::filesystem::path log = output.parent_path() / "tool.log";
    // Single quotes keep spaces in paths from splitting the arguments, and "2>&1" comes last so
    // that error messages reach the log too.
    const std::string command = std::string("'") + ALTRIX_SPRITE_TOOL + "' --definitions '" +
                                definitions.string() + "' --font '" + ALTRIX_SPRITE_FONT + "' --output '" +
                                output.string() + "' > '" + log.string() + "' 2>&1";
    status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SpriteTool, WritesSpritesAndSlicesAndRefusesBrokenDefinitions) {
    // The process id keeps two test processes apart, and clearing the directory first stops old
    // output from satisfying the checks below.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("altrix_sprites_tool_test_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path good = folder / "good.json";
    // The first and third borders take 20 of the 40 pixels of width, the second and fourth 19 of
    // the 20 of height. One row is left to stretch, so the slice is just acceptable. The unnamed
    // stream closes with the statement, before the tool reads the file.
    std::ofstream(good)
        << R"({"sprites": [{"name": "Pill", "size": [40, 20], "slice": [10, 10, 10, 9], "layers": [
        {"type": "roundRect", "rect": [0, 0, 40, 20], "radius": 10, "fill": "#3A8DFF"}]}]})";
    int status = 0;
    const std::string ran = runTool(good, folder / "out", status);
    EXPECT_EQ(status, 0) << ran;
    EXPECT_TRUE(std::filesystem::exists(folder / "out" / "Pill.png"));
    std::ifstream slices(folder / "out" / "slices.json");
    // Ends the test here if the file is absent, as the parse below needs its contents.
    ASSERT_TRUE(slices);
    const json sidecar = json::parse(slices);
    // The sidecar is keyed by sprite name and repeats the four slice numbers in the order of the
    // definition. The uneven 9 would expose a swapped order.
    EXPECT_EQ(sidecar["sprites"]["Pill"]["border"], json({10, 10, 10, 9}));
    EXPECT_EQ(sidecar["sprites"]["Pill"]["size"], json({40, 20}));

    const std::filesystem::path broken = folder / "broken.json";
    // In a raw string the escape stays as written, and the JSON parser turns it into the
    // character. The definition is thus well formed and fails for its glyph, not its syntax.
    std::ofstream(broken) << R"({"sprites": [{"name": "Bad", "size": [8, 8], "layers": [
        {"type": "text", "text": "\uE000", "at": [4, 4], "size": 8}]}]})";
    const std::string refused = runTool(broken, folder / "out2", status);
    EXPECT_NE(status, 0);
    // The message has to name both the sprite and the code point, so that the faulty text can be
    // found in a long definitions file.
    EXPECT_NE(refused.find("sprite \"Bad\" text"), std::string::npos) << refused;
    EXPECT_NE(refused.find("U+E000"), std::string::npos) << refused;
    // A refused sprite must leave no image behind. The separate output directory keeps the first
    // run's files out of this check.
    EXPECT_FALSE(std::filesystem::exists(folder / "out2" / "Bad.png"));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace sprites_test
