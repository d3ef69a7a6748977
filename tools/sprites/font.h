#pragma once
// The Chinese UI font, read once and shared read-only by every sprite. Text is turned into a
// signed distance field, so fills, outlines, bold weight and shadows come from one shape.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tools/sprites/geometry.h"

namespace tools::sprites {

// Signed distance of a line of text in canvas pixels, positive inside the glyphs, over a pixel
// box whose top left is at (x0, y0).
struct TextField {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<float> inside;
    // Beyond the field's reach (its padding), distances read as far outside.
    float at(int x, int y) const;
};

class Font {
public:
    // Face `face` of a font file or collection; throws std::runtime_error when unreadable.
    Font(const std::filesystem::path& file, int face);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Code points of a UTF-8 text that the font has no glyph for.
    std::vector<char32_t> missing(const std::string& utf8) const;
    // Advance width of one line at a pixel size.
    double widthOf(const std::string& utf8, double size) const;
    // The line centred on `centre` (its ink box), with distances kept up to `reach` pixels out.
    TextField layOut(const std::string& utf8, double size, Point centre, double reach) const;

private:
    struct Face;
    std::vector<std::uint8_t> data_;
    std::unique_ptr<Face> face_;
};

std::vector<char32_t> decodeUtf8(const std::string& text);

}  // namespace tools::sprites
