/*
 * Follows text from UTF-8 bytes to drawn quads: decoding, line layout with a real font, packing
 * glyph coverage into atlas pages, and the draw list that a label yields through the UI system.
 * The layout tests share one font and take their expected widths from measured advances, so they
 * hold without fixed pixel widths for the glyphs. The drawing tests change one label step by step
 * and compare each result with the one before, so their order matters.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/log.h"

#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"
#include "ui_fixture.h"

using namespace engine;
using namespace engine::ui;
using engine::ui::testing::UiScene;

namespace {

// The font is opened once for the suite and released after it. The fatal assertion in SetUp keeps
// a test body from running, and dereferencing a null font, when opening failed.
class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { font = Font::open(kDefaultFontFile); }
    static void TearDownTestSuite() { font.reset(); }
    void SetUp() override { ASSERT_TRUE(font) << "the Chinese font " << kDefaultFontFile << " is installed"; }

    // A box width of zero turns wrapping off, which the tests use to measure the natural width of
    // a line.
    TextLayout lay(std::string_view text, Vec2 box, TextAlignment alignment = {}) const {
        TextSettings settings;
        settings.fontSize = 40;
        settings.alignment = alignment;
        return layoutText(*font, decodeUtf8(text), settings, box);
    }
    // A line is a range, first and count, in the layout's flat glyph array. Reading the codepoints
    // back from there shows which characters the layout kept, so a dropped space or newline is
    // missing from the result.
    std::u32string lineText(const TextLayout& layout, size_t line) const {
        std::u32string out;
        const auto& l = layout.lines[line];
        for (size_t i = l.first; i < l.first + l.count; ++i) out.push_back(layout.glyphs[i].codepoint);
        return out;
    }
    // The size must stay equal to the one in lay(), or box widths given in ems no longer match the
    // laid-out glyphs.
    float em() const { return font->advance(font->glyphIndex(U'胜'), 40); }

    static std::shared_ptr<Font> font;
};
std::shared_ptr<Font> TextLayoutTest::font;

}  // namespace

TEST(Utf8, DecodesChineseAndReplacesMalformedBytes) {
    EXPECT_EQ(decodeUtf8("胜利!"), U"胜利!");
    // E8 announces three bytes and 83 continues it, but the third is missing. Each of the two
    // bytes gets its own replacement character.
    EXPECT_EQ(decodeUtf8("a\xE8\x83"), U"a\uFFFD\uFFFD") << "a cut-off sequence";
    // The payload bits of C0 AF give 0x2F, a slash, which fits in one byte; the longer form must
    // not decode to it.
    EXPECT_EQ(decodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD") << "an overlong slash";
}

TEST_F(TextLayoutTest, ChineseGlyphsAreFoundAndLineWidthGrowsWithThem) {
    const auto one = lay("胜利", {0, 0});
    const auto two = lay("胜利胜利", {0, 0});
    ASSERT_EQ(one.glyphs.size(), 2u);
    ASSERT_EQ(two.glyphs.size(), 4u);
    for (const auto& g : two.glyphs)
        EXPECT_NE(g.glyph, 0) << "the font has the glyph " << static_cast<int>(g.codepoint);
    ASSERT_EQ(two.lines.size(), 1u);
    EXPECT_GT(one.lines[0].width, 0.0f);
    EXPECT_NEAR(two.lines[0].width, 2 * one.lines[0].width, 1e-3);
    EXPECT_NEAR(one.lines[0].width, 2 * em(), 1e-3) << "Chinese glyphs are one em wide";
    EXPECT_GT(one.lineHeight, 40.0f);
}

TEST_F(TextLayoutTest, WrapsInsideTheBox) {
    struct Case {
        const char* what;
        const char* text;
        float emWidth;  // box width in ems of a Chinese glyph
        std::vector<std::u32string> lines;
    };
    // At 3.5 ems three glyphs fit and a fourth does not, with half an em to spare against
    // rounding. In the second case 一二三 would fit, but the comma would then open the next line, so
    // 三 moves down with it. Ten ems leave the newline as the only reason to break.
    const Case cases[] = {
        {"Chinese breaks between any characters", "一二三四五六七", 3.5f, {U"一二三", U"四五六", U"七"}},
        {"closing punctuation stays with the character before it", "一二三，四", 3.5f, {U"一二", U"三，四"}},
        {"line breaks are kept", "一二\n三", 10, {U"一二", U"三"}},
        {"no wrapping without a box width", "一二三四五六七", 0, {U"一二三四五六七"}},
    };
    for (const auto& c : cases) {
        const auto layout = lay(c.text, {c.emWidth * em(), 400});
        // Fatal, because the loop below indexes layout.lines by the expected count.
        ASSERT_EQ(layout.lines.size(), c.lines.size()) << c.what;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(lineText(layout, i), c.lines[i]) << c.what << ", line " << i;
            // A zero width means no limit here, so there is no bound to check.
            if (c.emWidth > 0) {
                EXPECT_LE(layout.lines[i].width, c.emWidth * em() + 1e-3) << c.what;
            }
        }
    }
}

TEST_F(TextLayoutTest, LatinWordsBreakAtSpacesWhichAreDropped) {
    const float width = lay("hello world", {0, 0}).lines[0].width;
    // One pixel more than the first two words need, so the third has to wrap.
    const auto layout = lay("hello world again", {width + 1, 400});
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(lineText(layout, 0), U"hello world");
    EXPECT_EQ(lineText(layout, 1), U"again");
    // The second line is centred by its own width, without the space dropped at the break.
    EXPECT_FLOAT_EQ(layout.glyphs[layout.lines[1].first].pen.x, (width + 1 - layout.lines[1].width) / 2);
}

TEST_F(TextLayoutTest, AlignsLinesInTheBox) {
    const Vec2 box{400, 300};
    const float width = lay("胜利", box).lines[0].width;
    struct Case {
        TextAlignment alignment;
        float left;
    };
    const Case horizontal[] = {{{HorizontalAlign::Left, VerticalAlign::Top}, 0},
                               {{HorizontalAlign::Center, VerticalAlign::Top}, (400 - width) / 2},
                               {{HorizontalAlign::Right, VerticalAlign::Top}, 400 - width}};
    for (const auto& c : horizontal) EXPECT_NEAR(lay("胜利", box, c.alignment).glyphs[0].pen.x, c.left, 1e-3);

    const auto top = lay("胜利", box, *parseAlignment("UpperCenter"));
    const auto middle = lay("胜利", box, *parseAlignment("MiddleCenter"));
    const auto bottom = lay("胜利", box, *parseAlignment("LowerCenter"));
    // Height left over in the box. Comparing pens with those of the top layout cancels the
    // baseline's offset within the line, so middle moves by half the slack and bottom by all of
    // it.
    const float slack = 300 - top.height;
    EXPECT_NEAR(middle.glyphs[0].pen.y - top.glyphs[0].pen.y, slack / 2, 1e-3);
    EXPECT_NEAR(bottom.glyphs[0].pen.y - top.glyphs[0].pen.y, slack, 1e-3);
    // An unknown name gives an empty result, so the unchecked dereferences above rely on names the
    // parser knows.
    EXPECT_FALSE(parseAlignment("Centre"));
}

TEST(Font, MissingOrBrokenFontFilesAreRefusedWithALogLine) {
    engine::ui::testing::TempDir dir;
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the font is opened.
    std::ofstream(dir.path / "broken.ttf") << "not a font at all";
    LogCapture log;
    EXPECT_FALSE(Font::open(dir.path / "missing.ttf"));
    EXPECT_TRUE(log.contains("cannot read font")) << log.text();
    EXPECT_FALSE(Font::open(dir.path / "broken.ttf"));
    EXPECT_TRUE(log.contains("not a TrueType font")) << log.text();
}

TEST(GlyphAtlas, StartsANewPageWhenFull) {
    GlyphAtlas atlas(64);
    const std::vector<std::uint8_t> coverage(30 * 30, 255);
    std::vector<AtlasSlot> slots;
    // A glyph and its padding take 31 pixels, so two fit in a row (62 of 64) and two rows on a
    // page. Slot 1 starts at x 31, slot 2 at y 31, and the fifth glyph finds only 2 pixels left
    // and opens page 1.
    for (int i = 0; i < 5; ++i) slots.push_back(*atlas.place(30, 30, coverage));
    EXPECT_EQ(atlas.pages().size(), 2u) << "four 30-pixel glyphs (with padding) fill a 64-pixel page";
    EXPECT_EQ(slots[4].page, 1);
    EXPECT_EQ(slots[1].x, 31);
    EXPECT_EQ(slots[2].y, 31);
    EXPECT_EQ(atlas.pages()[0]->format(), PixelFormat::Coverage);
    EXPECT_EQ(atlas.pages()[0]->at(29, 29), glm::u8vec4(255)) << "coverage goes into alpha";
    EXPECT_EQ(atlas.pages()[0]->at(30, 29), glm::u8vec4(255, 255, 255, 0)) << "the padding stays clear";
    // Wider than a whole page, so a new page would not help and the glyph is refused.
    EXPECT_FALSE(atlas.place(65, 10, std::vector<std::uint8_t>(650)));
}

TEST(TextDrawing, GlyphQuadsWithOutlineAndShadowComeFromTheAtlas) {
    UiScene ui;
    Node& label = ui.scene.createNode("Title", &ui.canvas);
    label.addComponent<UiRect>().setSizeDelta({600, 200});
    auto& text = label.addComponent<Text>();
    text.setText("胜利 ok");
    text.setFontSize(96);
    ASSERT_TRUE(ui.ui.font());

    const auto plain = ui.ui.buildDrawList();
    ASSERT_EQ(plain.size(), 4u) << "one quad per visible glyph; the space draws nothing";
    const auto page = plain[0].texture;
    ASSERT_TRUE(page);
    const auto version = page->version();
    // Called only for its effect on the atlas: an unchanged label must leave the page's version
    // alone.
    ui.ui.buildDrawList();
    EXPECT_EQ(page->version(), version) << "glyphs already in the atlas are not drawn again";

    text.setOutlineWidth(4);
    text.setOutlineColour({0.35f, 0.18f, 0, 1});
    text.setShadowColour({0, 0, 0, 0.5f});
    const auto styled = ui.ui.buildDrawList();
    // Three layers of four glyphs: quads 0 to 3 are shadows, 4 to 7 outlines and 8 to 11 fills.
    // Indices 0, 4 and 8 below are therefore the same first glyph.
    ASSERT_EQ(styled.size(), 12u) << "shadows, then outlines, then fills";
    EXPECT_GT(page->version(), version) << "outlined glyphs were added to the atlas";
    const float fillWidth = styled[8].corners[1].x - styled[8].corners[0].x;
    const float outlineWidth = styled[4].corners[1].x - styled[4].corners[0].x;
    EXPECT_FLOAT_EQ(outlineWidth - fillWidth, 2 * (4 + 1))
        << "grown by the radius and a soft pixel each side";
    EXPECT_FLOAT_EQ(styled[4].colour.r, 0.35f);
    EXPECT_FLOAT_EQ(styled[0].colour.a, 0.5f);
    // Measured against the outline quad, since the shadow has the outline's extent, not that of
    // the narrower fill.
    EXPECT_FLOAT_EQ(styled[0].corners[0].x - styled[4].corners[0].x, text.shadowOffset().x);
}

TEST(TextDrawing, BestFitShrinksALineWiderThanItsBoxAndLeavesOneThatFits) {
    UiScene ui;
    Node& badge = ui.scene.createNode("Badge", &ui.canvas);
    badge.addComponent<UiRect>().setSizeDelta({92, 80});
    auto& text = badge.addComponent<Text>();
    text.setFontSize(56);
    // Keeps the number on one line, so that only a smaller size can bring it inside the 92 pixels.
    text.setWrap(false);
    text.setBestFit(true);
    ASSERT_TRUE(ui.ui.font());

    text.setText("8");
    EXPECT_EQ(text.drawnFontSize(), 56) << "one digit fits";
    text.setText("138");
    const int shrunk = text.drawnFontSize();
    EXPECT_LT(shrunk, 56);
    EXPECT_GE(shrunk, 28) << "never below half the size";
    EXPECT_LE(text.layout().lines[0].width, 92.0f) << "the number sits inside its badge";
    const auto quads = ui.ui.buildDrawList();
    ASSERT_EQ(quads.size(), 3u);
    // From the left edge of the first digit to the right edge of the last; the 2 pixels allow for
    // quads that reach slightly past the measured line.
    EXPECT_LE(quads[2].corners[1].x - quads[0].corners[0].x, 92.0f + 2) << "drawn at the fitted size";

    // Fitting must not overwrite the font size itself, or 56 could not come back here.
    text.setBestFit(false);
    EXPECT_EQ(text.drawnFontSize(), 56) << "without best fit the size is the font size";
}
