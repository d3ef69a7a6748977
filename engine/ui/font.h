#pragma once
// A TrueType font (face 0 of a collection) with glyphs rasterised on demand into an atlas, at a
// pixel size per font size, and optionally grown by an outline radius for legible text over
// coloured backgrounds. One font size unit is one canvas unit (the em size).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/math.h"
#include "engine/ui/glyph_atlas.h"

namespace engine {
class Resources;
}

namespace engine::ui {

inline constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct FontMetrics {
    float ascent = 0;   // above the baseline, positive
    float descent = 0;  // below the baseline, negative
    float lineGap = 0;
};

struct GlyphBitmap {
    AtlasSlot slot;
    Vec2 offset{0};  // of the bitmap's top left from the pen on the baseline, y down
    bool empty = true;
};

class Font {
public:
    static std::vector<std::string> extensions() { return {".ttf", ".ttc", ".otf"}; }
    static std::shared_ptr<Font> loadFile(const std::filesystem::path& file, Resources&);
    // Null (with a log line) when the file is missing or not a font.
    static std::shared_ptr<Font> open(const std::filesystem::path& file);
    ~Font();

    FontMetrics metrics(float size) const;
    // 0 (the font's missing-glyph box) for code points it lacks.
    int glyphIndex(char32_t codepoint) const;
    float advance(int glyph, float size) const;
    float kerning(int left, int right, float size) const;
    // The glyph's bitmap at a pixel size, grown by an outline radius in pixels (0: the glyph
    // itself); rasterised into the atlas the first time it is asked for.
    const GlyphBitmap& bitmap(int glyph, int size, float outline);
    const GlyphAtlas& atlas() const { return atlas_; }

private:
    struct Face;
    explicit Font(std::unique_ptr<Face> face);
    GlyphBitmap rasterise(int glyph, int size, float outline);

    std::unique_ptr<Face> face_;
    GlyphAtlas atlas_;
    std::unordered_map<std::uint64_t, GlyphBitmap> bitmaps_;
};

}  // namespace engine::ui
