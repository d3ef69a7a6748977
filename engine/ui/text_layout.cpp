/*
 * Breaks text into lines and aligns them in a box in two passes. The first pass appends glyphs to
 * a LineBuilder, with x measured from each line's own start, and moves the tail of a line down
 * when the next glyph would overflow. Alignment needs the final line count and widths, so only the
 * second pass turns these positions into box coordinates, with y growing downwards. The result
 * depends on the arguments alone, and callers may cache it.
 */
#include "engine/ui/text_layout.h"

#include "engine/ui/font.h"

namespace engine::ui {
namespace {

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Characters of scripts written without spaces, such as Chinese, where a line may end on either
// side of a character. The ranges also take in fullwidth forms.
bool isWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

bool noBreakBefore(char32_t c) {
    static constexpr std::u32string_view kClosing = U"，。！？、；：）》」』】〉…%,.!?;:)]}%";
    return kClosing.find(c) != std::u32string_view::npos;
}

bool noBreakAfter(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（《「『【〈([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

// May a line end between these two characters?
bool breakBetween(char32_t before, char32_t after) {
    // The punctuation rules come first because they override the wide character rule: a break
    // before a fullwidth comma stays forbidden although the comma itself counts as wide.
    if (noBreakBefore(after) || noBreakAfter(before)) return false;
    return isSpace(before) || isWide(before) || isWide(after);
}

// Holds the lines built so far. There is at least one line at all times, so current() is valid,
// and x is where the next glyph of the last line goes.
struct LineBuilder {
    std::vector<std::vector<PlacedGlyph>> lines{1};
    float x = 0;

    std::vector<PlacedGlyph>& current() { return lines.back(); }

    // Moves the glyphs from `at` on to a new line, dropping the spaces on either side of the cut.
    void breakAt(size_t at) {
        // The tail is copied out first, since the resize below discards it.
        std::vector<PlacedGlyph> rest(current().begin() + static_cast<long>(at), current().end());
        current().resize(at);
        while (!current().empty() && isSpace(current().back().codepoint)) current().pop_back();
        size_t skip = 0;
        while (skip < rest.size() && isSpace(rest[skip].codepoint)) ++skip;
        rest.erase(rest.begin(), rest.begin() + static_cast<long>(skip));
        // The moved glyphs start again at the left edge, and x ends up behind the last of them,
        // ready for the next glyph.
        x = 0;
        for (auto& g : rest) {
            g.pen.x = x;
            x += g.advance;
        }
        lines.push_back(std::move(rest));
    }
};

// Measures up to the last glyph that is not a space, so trailing spaces do not push centred or
// right-aligned lines to the left. A line of spaces has width 0.
float widthOf(const std::vector<PlacedGlyph>& line) {
    size_t end = line.size();
    while (end > 0 && isSpace(line[end - 1].codepoint)) --end;
    return end == 0 ? 0 : line[end - 1].pen.x + line[end - 1].advance;
}

}  // namespace

std::optional<TextAlignment> parseAlignment(std::string_view name) {
    struct Named {
        std::string_view name;
        TextAlignment alignment;
    };
    using H = HorizontalAlign;
    using V = VerticalAlign;
    static constexpr Named kNames[] = {
        {"UpperLeft", {H::Left, V::Top}},         {"UpperCenter", {H::Center, V::Top}},
        {"UpperRight", {H::Right, V::Top}},       {"MiddleLeft", {H::Left, V::Middle}},
        {"MiddleCenter", {H::Center, V::Middle}}, {"MiddleRight", {H::Right, V::Middle}},
        {"LowerLeft", {H::Left, V::Bottom}},      {"LowerCenter", {H::Center, V::Bottom}},
        {"LowerRight", {H::Right, V::Bottom}},
    };
    for (const auto& n : kNames)
        if (n.name == name) return n.alignment;
    return std::nullopt;
}

TextLayout layoutText(const Font& font, std::u32string_view text, const TextSettings& settings, Vec2 box) {
    const auto size = static_cast<float>(settings.fontSize);
    // A box without width would force a break before nearly every glyph, so it turns wrapping off.
    const bool wrap = settings.wrap && box.x > 0;
    LineBuilder builder;
    int previous = -1;
    for (const char32_t c : text) {
        if (c == U'\r') continue;
        if (c == U'\n') {
            builder.lines.emplace_back();
            builder.x = 0;
            previous = -1;
            continue;
        }
        PlacedGlyph g;
        g.codepoint = c;
        g.glyph = font.glyphIndex(c);
        g.advance = font.advance(g.glyph, size) + (previous >= 0 ? font.kerning(previous, g.glyph, size) : 0);
        previous = g.glyph;
        auto& line = builder.current();
        // The small tolerance keeps a line that fits exactly from breaking through float rounding.
        // Spaces may hang over the edge, as they do not count towards the width, and an empty line
        // takes its first glyph however wide it is.
        if (wrap && !line.empty() && builder.x + g.advance > box.x + 1e-3f && !isSpace(c)) {
            // The last place in this line where it may break; none: cut before this glyph.
            size_t at = line.size();
            // Searches backwards from the overflowing glyph. If the d of "ab cd" overflows, at
            // starts at 4, where c and d may not part, and stops at 3, behind the space. The line
            // becomes "ab" and c moves down to be joined by d.
            while (at > 0 && !breakBetween(line[at - 1].codepoint, at < line.size() ? line[at].codepoint : c))
                --at;
            builder.breakAt(at > 0 ? at : line.size());
        }
        g.pen.x = builder.x;
        builder.x += g.advance;
        builder.current().push_back(g);
    }

    TextLayout layout;
    const FontMetrics m = font.metrics(size);
    layout.lineHeight = (m.ascent - m.descent + m.lineGap) * settings.lineSpacing;
    if (text.empty()) return layout;
    const size_t lineCount = builder.lines.size();
    // The last line adds no gap below itself. Ascent 30, descent -10, gap 4 and spacing 1 give a
    // line height of 44, so two lines are 44 + 40 = 84 high.
    layout.height = static_cast<float>(lineCount - 1) * layout.lineHeight + (m.ascent - m.descent);
    float top = 0;
    // Those 84 units in a box of 100 start at 8, with baselines at 38 and 82. Text taller than the
    // box gets a negative top and overflows evenly at both ends.
    if (settings.alignment.vertical == VerticalAlign::Middle) top = (box.y - layout.height) * 0.5f;
    if (settings.alignment.vertical == VerticalAlign::Bottom) top = box.y - layout.height;
    for (size_t i = 0; i < lineCount; ++i) {
        const auto& glyphs = builder.lines[i];
        // Must be built before the line's glyphs are appended, while the glyph count still equals
        // the index of its first one.
        TextLine line{layout.glyphs.size(), glyphs.size(), widthOf(glyphs)};
        float left = 0;
        if (settings.alignment.horizontal == HorizontalAlign::Center) left = (box.x - line.width) * 0.5f;
        if (settings.alignment.horizontal == HorizontalAlign::Right) left = box.x - line.width;
        const float baseline = top + m.ascent + static_cast<float>(i) * layout.lineHeight;
        for (auto g : glyphs) {
            g.pen = {left + g.pen.x, baseline};
            g.line = static_cast<int>(i);
            layout.glyphs.push_back(g);
        }
        layout.lines.push_back(line);
    }
    return layout;
}

}  // namespace engine::ui
