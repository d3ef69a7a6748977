// Checks the sprites the build generated, as the game will load them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "png_image.h"
#include "tools/sprites/definition_parser.h"

namespace sprites_test {
namespace {

// Each test looks a sprite up here as its name plus ".png"; slices.json is read from the same
// folder.
const std::filesystem::path spriteFolder = ALTRIX_GENERATED_SPRITES;
// ALTRIX_SOURCE_DIR has to be a string literal, because the path is joined to it by literal
// concatenation.
const std::filesystem::path definitionsFile = ALTRIX_SOURCE_DIR "/tools/sprites/sprites.json";

struct SpriteUse {
    const char* name;
    int width;
    int height;
    bool rounded;  // clear corners: the sprite is a rounded or round shape
};

// The sprites the screens load by name, at the sizes their layouts are made for.
const SpriteUse catalogue[] = {
    {"OpenBox", 200, 200, true},
    {"Box_Closed", 200, 200, true},
    {"Cion", 96, 96, true},
    {"_Key", 96, 96, true},
    {"GetCion", 400, 120, true},
    {"GetKey", 400, 120, true},
    {"GetHp", 400, 120, true},
    {"YesAdvertising", 400, 120, true},
    {"NowAdvertising", 400, 120, true},
    {"YesGet", 400, 120, true},
    {"NoCion", 400, 120, true},
    {"Pattern", 594, 120, true},
    {"No_Advertising", 640, 120, true},
    {"Ball_Image_0", 128, 128, true},
    {"Ball_Image_1", 128, 128, true},
    {"Ball_Image_2", 128, 128, true},
    {"Ball_Image_3", 128, 128, true},
    {"Ball_Image_Water_0", 128, 128, true},
    {"Ball_Image_Water_1", 128, 128, true},
    {"Ball_Image_Water_2", 128, 128, true},
    {"Ball_Image_Water_3", 128, 128, true},
    {"Panel", 256, 256, true},
    {"Backdrop", 16, 16, false},
    {"Ribbon_Title", 720, 180, true},
    {"Button_Orange", 320, 136, true},
    {"Button_Green", 320, 136, true},
    {"Button_Blue", 320, 136, true},
    {"Button_Start", 320, 136, true},
    {"Button_Continue", 460, 136, true},
    {"Button_Home", 460, 136, true},
    {"Button_Next", 380, 136, true},
    {"Button_Restart", 460, 136, true},
    {"Button_Revive", 410, 136, true},
    {"Button_Multiply", 550, 136, true},
    {"Button_FreeClaim", 550, 136, true},
    {"Button_InUse", 380, 136, true},
    {"RoundButton_Pause", 144, 144, true},
    {"RoundButton_Settings", 144, 144, true},
    {"RoundButton_Plus", 144, 144, true},
    {"Icon_Video", 96, 96, true},
    {"Heart", 96, 96, true},
    {"Life_Empty", 96, 96, true},
    {"Counter_Pill", 280, 88, true},
    {"Key_Slot_Empty", 80, 80, true},
    {"Key_Slot_Filled", 80, 80, true},
    {"Level_Node", 120, 120, true},
    {"Level_Node_Current", 176, 176, true},
    {"Level_Node_Done", 120, 120, true},
    {"Level_Marker", 96, 120, true},
    {"Banner_Win", 960, 420, false},
    {"Banner_Lose", 960, 420, true},
    {"Multiplier_Bar", 960, 160, true},
    {"Multiplier_Pointer", 96, 120, true},
    {"Reward_Backing", 460, 128, true},
    {"Wheel", 720, 720, true},
    {"Wheel_Pointer", 140, 190, true},
    {"Loading_Background", 1080, 1920, false},
    {"Loading_Bar_Frame", 680, 72, true},
    {"Loading_Bar_Fill", 656, 48, true},
};

// Reports a missing or undecodable file as a non-fatal failure and hands back an empty image. Its
// width is 0 and its pixel vector is empty, so a caller must test the width before it calls at()
// or alpha().
PngImage load(const std::string& name) {
    const std::optional<PngImage> image = readPng(spriteFolder / (name + ".png"));
    if (!image) ADD_FAILURE() << name << ".png is missing or does not decode";
    return image.value_or(PngImage{});
}

// Tests the 2×2 block at one corner, where (cx, cy) is the corner pixel itself. A coordinate of 0
// steps inwards by adding and any other by subtracting, so in a sprite 96 wide cx = 95 reads
// columns 95 and 94. The image must be at least 2 pixels each way.
bool clearCorner(const PngImage& image, int cx, int cy) {
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
            if (image.alpha(cx == 0 ? dx : cx - dx, cy == 0 ? dy : cy - dy) != 0) return false;
    return true;
}

TEST(GeneratedSprites, CatalogueSpritesDecodeAtTheirSizesWithClearRoundedCorners) {
    for (const SpriteUse& use : catalogue) {
        SCOPED_TRACE(use.name);
        const PngImage image = load(use.name);
        // load() has already recorded the failure, so skipping here lets the rest of the catalogue
        // still be checked.
        if (image.width == 0) continue;
        EXPECT_EQ(image.width, use.width);
        EXPECT_EQ(image.height, use.height);
        if (!use.rounded) continue;
        // The corners come from the decoded size, not the catalogue's, so a sprite of the wrong
        // size is still read within its own pixels.
        const int r = image.width - 1, b = image.height - 1;
        EXPECT_TRUE(clearCorner(image, 0, 0) && clearCorner(image, r, 0) && clearCorner(image, 0, b) &&
                    clearCorner(image, r, b))
            << "a corner of a rounded sprite is painted";
    }
}

// Driven by the definitions file, so a sprite added there is covered without an entry in the
// catalogue above.
TEST(GeneratedSprites, EveryDefinedSpriteIsWrittenAtItsSizeAndShowsSomething) {
    const tools::sprites::SpriteSet set = tools::sprites::loadSpriteSet(definitionsFile);
    for (const tools::sprites::SpriteDefinition& sprite : set.sprites) {
        SCOPED_TRACE(sprite.name);
        const PngImage image = load(sprite.name);
        if (image.width == 0) continue;
        EXPECT_EQ(image.width, sprite.width);
        EXPECT_EQ(image.height, sprite.height);
        int opaque = 0;
        // Byte 3 of each RGBA group is alpha. A pixel counts from 128 up, so a sprite made only of
        // fainter glow or shadow fails.
        for (size_t i = 3; i < image.rgba.size(); i += 4) opaque += image.rgba[i] >= 128;
        EXPECT_GT(opaque, 0) << "draws nothing that shows";
    }
}

TEST(GeneratedSprites, SlicesSidecarListsEverySlicedSpriteWithAStretchSafeMiddle) {
    std::ifstream in(spriteFolder / "slices.json");
    ASSERT_TRUE(in) << "slices.json is missing";
    const nlohmann::json slices = nlohmann::json::parse(in);
    const nlohmann::json& listed = slices.at("sprites");
    // These names are fixed here on purpose of the check: if one of them loses its slice in the
    // definitions, the loop below skips it, and only this list notices.
    for (const char* name :
         {"Panel", "Panel_Inset", "Button_Orange", "Button_Green", "Button_Blue", "Button_Grey", "Button_Red",
          "Counter_Pill", "Level_Connector", "Loading_Bar_Frame", "Loading_Bar_Fill"})
        EXPECT_TRUE(listed.contains(name)) << name << " is not in slices.json";
    const tools::sprites::SpriteSet set = tools::sprites::loadSpriteSet(definitionsFile);
    // Counted before any image is loaded, so a sprite that fails to decode does not upset the
    // comparison of totals at the end.
    size_t sliced = 0;
    for (const tools::sprites::SpriteDefinition& sprite : set.sprites) {
        if (!sprite.slice) continue;
        ++sliced;
        SCOPED_TRACE(sprite.name);
        // This must stop the test: listed is const, and operator[] on a const JSON object may not
        // be given a key it lacks.
        ASSERT_TRUE(listed.contains(sprite.name));
        const std::vector<int> border = listed[sprite.name].at("border").get<std::vector<int>>();
        ASSERT_EQ(border.size(), 4u);
        EXPECT_EQ(border, std::vector<int>(sprite.slice->begin(), sprite.slice->end()));
        const PngImage image = load(sprite.name);
        if (image.width == 0) continue;
        // Borders are left, bottom, right, top: the middle columns are what stretches sideways,
        // so along every row they must all be alike (only dither may differ).
        const int left = border[0], right = image.width - border[2];
        // Borders that meet or cross would leave no middle column, and the loops below would then
        // compare nothing and pass.
        ASSERT_LT(left, right);
        // Column left is the reference for its row, and worst keeps the largest gap of any
        // channel, alpha included. With a limit of 2 from the reference, two other middle columns
        // may differ from each other by up to 4.
        int worst = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = left + 1; x < right; ++x)
                for (int c = 0; c < 4; ++c)
                    worst = std::max(worst, std::abs(image.at(x, y)[c] - image.at(left, y)[c]));
        EXPECT_LE(worst, 2) << "the stretched middle is not uniform along its rows";
    }
    // Each sliced definition was found in the list above, so with unique sprite names equal totals
    // mean the list holds no extras.
    EXPECT_EQ(listed.size(), sliced) << "slices.json lists sprites that are not sliced";
}

// The box is half open: x0 and y0 are inside, x1 and y1 are not. It has to lie within the sprite,
// since at() does not check its coordinates. Both colours are RGB.
struct TextCheck {
    const char* sprite;
    int x0, y0, x1, y1;  // box around the baked text
    std::uint8_t fill[3];
    std::uint8_t outline[3];
};

// The tolerance applies to each colour channel separately, while alpha must be exactly 255, so
// pixels blended into a clear background never match.
bool near(const std::uint8_t* pixel, const std::uint8_t (&colour)[3], int tolerance) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(pixel[c] - colour[c]) > tolerance) return false;
    return pixel[3] == 255;
}

// Counts matching pixels only; the wording and the exact place of the text inside the box are not
// tested.
TEST(GeneratedSprites, BakedTextShowsItsFillAndOutlineInItsRegion) {
    const TextCheck checks[] = {
        {"Button_Start", 90, 20, 230, 100, {255, 255, 255}, {0x5A, 0x2D, 0x00}},
        {"Button_Next", 100, 20, 280, 100, {255, 255, 255}, {0x14, 0x5A, 0x32}},
        {"Button_Multiply", 180, 20, 450, 100, {255, 255, 255}, {0x5A, 0x2D, 0x00}},
        {"GetCion", 150, 25, 380, 95, {255, 255, 255}, {0x10, 0x18, 0x26}},
        {"No_Advertising", 150, 25, 620, 95, {255, 255, 255}, {0x10, 0x18, 0x26}},
        {"Pattern", 150, 25, 570, 95, {255, 255, 255}, {0x10, 0x18, 0x26}},
        {"Banner_Lose", 320, 150, 640, 330, {0xD6, 0xE2, 0xF2}, {0x2E, 0x3A, 0x4E}},
        {"Multiplier_Bar", 440, 40, 520, 120, {255, 255, 255}, {0x5A, 0x2D, 0x00}},
        {"Hint_TapToStart", 100, 20, 660, 90, {255, 255, 255}, {0x0D, 0x3C, 0x80}},
    };
    for (const TextCheck& check : checks) {
        SCOPED_TRACE(check.sprite);
        const PngImage image = load(check.sprite);
        if (image.width == 0) continue;
        int fill = 0, outline = 0;
        for (int y = check.y0; y < check.y1; ++y)
            for (int x = check.x0; x < check.x1; ++x) {
                fill += near(image.at(x, y), check.fill, 20);
                outline += near(image.at(x, y), check.outline, 24);
            }
        // Both limits follow the size of the box, in whole numbers. Button_Start has 140 × 80 =
        // 11200 pixels, so it needs more than 280 of fill and more than 186 of outline.
        const int area = (check.x1 - check.x0) * (check.y1 - check.y0);
        EXPECT_GT(fill, area / 40) << "too little of the text's fill";
        EXPECT_GT(outline, area / 60) << "too little of the text's outline";
    }
}

// Gives the hue in whole degrees from 0 to 359, rounded down, or −1 for a grey, where the hue is
// undefined and the division would be by zero. When red is highest and blue exceeds green the
// value starts negative and is wrapped: (255, 0, 51) gives −51/255 · 60 = −12, hence 348.
int hueOf(const std::uint8_t* p) {
    const int r = p[0], g = p[1], b = p[2];
    const int high = std::max({r, g, b}), low = std::min({r, g, b});
    if (high == low) return -1;
    double h = high == r   ? (g - b) / double(high - low)
               : high == g ? 2 + (b - r) / double(high - low)
                           : 4 + (r - g) / double(high - low);
    h *= 60;
    return static_cast<int>(h < 0 ? h + 360 : h);
}

// The wheel panel turns the wheel by −45·i degrees to bring sector i under the pointer at the top,
// so sector i must sit 45·i degrees anticlockwise from the top; the colours run pink, yellow,
// green, blue and again.
TEST(GeneratedSprites, WheelSectorsSitWhereTheirTurnBringsThemUnderThePointer) {
    const PngImage wheel = load("Wheel");
    // Has to end the test on a failed load, because the empty image has no pixels to sample.
    ASSERT_EQ(wheel.width, 720);
    // Inclusive hue ranges in the order pink, yellow, green, blue. hueOf() wraps at 360, so a pink
    // that drifts past red to 5 falls outside the first range.
    const int hues[4][2] = {{330, 360}, {35, 50}, {150, 170}, {205, 220}};
    for (int i = 0; i < 8; ++i) {
        // The minus sign makes the walk anticlockwise, and the cosine is subtracted because rows
        // count downwards. Sector 2 has −90 degrees, so it is sampled at (120, 360), level with
        // the centre on the left, and must be green. The samples lie 240 pixels out from the
        // centre.
        const double angle = -45.0 * i * 3.14159265358979 / 180.0;
        const int x = static_cast<int>(std::lround(360 + 240 * std::sin(angle)));
        const int y = static_cast<int>(std::lround(360 - 240 * std::cos(angle)));
        const int hue = hueOf(wheel.at(x, y));
        EXPECT_GE(hue, hues[i % 4][0]) << "sector " << i << " at (" << x << ", " << y << ")";
        EXPECT_LE(hue, hues[i % 4][1]) << "sector " << i << " at (" << x << ", " << y << ")";
    }
}

// The result screen's pointer stops at local X i·185 − 400 for cell i (×2 ×3 ×5 ×3 ×2), so the
// bar's cells are 185 apart, the ×5 cell in the middle and the pairs alike.
TEST(GeneratedSprites, MultiplierCellsLieUnderThePointerStops) {
    const PngImage bar = load("Multiplier_Bar");
    ASSERT_EQ(bar.width, 960);
    int cellHue[5];
    for (int i = 0; i < 5; ++i) {
        // The middle cell is centred on 480, so the samples fall at x = 50, 235, 420, 605 and 790.
        // A change of the cell spacing has to be made here and in the gap check below.
        const int x = 480 + (i - 2) * 185 - 60;  // left of the label, inside the cell
        cellHue[i] = hueOf(bar.at(x, 110));
        EXPECT_EQ(bar.alpha(x, 110), 255) << "cell " << i;
    }
    // Hues are compared as plain numbers, not round the circle, so the colours of a pair need to
    // stay clear of the 0/360 seam.
    EXPECT_NEAR(cellHue[0], cellHue[4], 4);
    EXPECT_NEAR(cellHue[1], cellHue[3], 4);
    EXPECT_GT(std::abs(cellHue[2] - cellHue[1]), 60) << "the ×5 cell does not stand out";
    // 185 / 2 is 92 in whole numbers, so this reads x = 388, halfway between the centres of cells
    // 1 and 2 at 295 and 480.
    EXPECT_LT(bar.alpha(480 - 185 / 2, 80), 255) << "no gap between the middle cells";
}

}  // namespace
}  // namespace sprites_test
