#pragma once
// Lays out a line-broken, aligned run of glyphs in a box, without drawing anything. Lines break
// at '\n', and (when wrapping) at spaces and around Chinese characters, never before closing
// punctuation; a word wider than the box breaks between letters.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace engine::ui {

class Font;

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextAlignment {
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
};
// "UpperLeft", "UpperCenter", ..., "MiddleCenter", ..., "LowerRight".
std::optional<TextAlignment> parseAlignment(std::string_view name);

struct TextSettings {
    int fontSize = 40;
    TextAlignment alignment;
    bool wrap = true;
    float lineSpacing = 1;
};

struct PlacedGlyph {
    char32_t codepoint = 0;
    int glyph = 0;
    // The pen on the baseline: x from the box's left edge, y down from the box's top edge.
    Vec2 pen{0};
    float advance = 0;
    int line = 0;
};

struct TextLine {
    size_t first = 0;  // index of the line's first glyph
    size_t count = 0;
    float width = 0;  // without trailing spaces
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // every code point but line breaks; spaces at wraps dropped
    std::vector<TextLine> lines;
    float lineHeight = 0;
    float height = 0;  // from the first line's ascent to the last line's descent
};

TextLayout layoutText(const Font& font, std::u32string_view text, const TextSettings& settings, Vec2 box);

}  // namespace engine::ui
