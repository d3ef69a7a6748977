/*
 * Loads one face of a font file with stb_truetype and turns a line of text into a grid of signed
 * distances. Text is decoded to code points, each is mapped to a glyph, and kerning and advances
 * move a pen along the line. Layout takes two passes: the first places glyphs and measures their
 * ink, the second sizes the field, renders each glyph's distances and merges them. The font bytes
 * and parsed face are set up in the constructor and only read afterwards.
 */
#include "tools/sprites/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace tools::sprites {

// The parsed info keeps a pointer into data_, so those bytes must stay in place and unchanged for
// as long as the face is used.
struct Font::Face {
    stbtt_fontinfo info{};
};

namespace {

struct PlacedGlyph {
    int glyph;
    double penX;
};

}  // namespace

std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        // The mask keeps the payload bits of the lead byte. For E4 B8 AD, extra is 2, the lead
        // gives 4, and two shifts by 6 bits build 0x138 and then 0x4E2D.
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        // The size check stops a sequence cut off by the end of the text from reading past it; the
        // bits gathered so far are still pushed.
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(code);
        i += extra + 1;
    }
    return out;
}

float TextField::at(int x, int y) const {
    const int fx = x - x0, fy = y - y0;
    if (fx < 0 || fy < 0 || fx >= width || fy >= height) return -1e6f;
    return inside[static_cast<size_t>(fy) * width + fx];
}

Font::Font(const std::filesystem::path& file, int face) : face_(std::make_unique<Face>()) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (in) {
        data_.resize(static_cast<size_t>(in.tellg()));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(data_.data()), static_cast<std::streamsize>(data_.size()));
        // A short read is treated like an unopened file: empty data gives offset -1, and the
        // constructor throws below.
        if (!in) data_.clear();
    }
    const int offset = data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), face);
    if (offset < 0 || !stbtt_InitFont(&face_->info, data_.data(), offset))
        throw std::runtime_error("cannot read face " + std::to_string(face) + " of font " + file.string());
}

// Defined here because unique_ptr can only destroy Face where the type is complete.
Font::~Font() = default;

std::vector<char32_t> Font::missing(const std::string& utf8) const {
    std::vector<char32_t> out;
    // Glyph index 0 is the font's "missing" glyph. A code point that occurs twice in the text is
    // reported twice.
    for (char32_t code : decodeUtf8(utf8))
        if (code != U' ' && stbtt_FindGlyphIndex(&face_->info, static_cast<int>(code)) == 0)
            out.push_back(code);
    return out;
}

double Font::widthOf(const std::string& utf8, double size) const {
    const double scale = stbtt_ScaleForPixelHeight(&face_->info, static_cast<float>(size));
    double width = 0.0;
    int previous = 0;
    for (char32_t code : decodeUtf8(utf8)) {
        const int glyph = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(code));
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&face_->info, glyph, &advance, &bearing);
        // Index 0 doubles as "no previous glyph", so neither the first glyph nor one after a
        // missing glyph is kerned.
        if (previous) width += stbtt_GetGlyphKernAdvance(&face_->info, previous, glyph) * scale;
        width += advance * scale;
        previous = glyph;
    }
    return width;
}

TextField Font::layOut(const std::string& utf8, double size, Point centre, double reach) const {
    const stbtt_fontinfo& info = face_->info;
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(size));
    std::vector<PlacedGlyph> placed;
    double pen = 0.0;
    int previous = 0;
    // Vertical ink limits stay in font units with y flipped to point down, and are scaled later;
    // the horizontal ones below are already in pixels.
    int inkTop = 1 << 30, inkBottom = -(1 << 30);
    double inkLeft = 1e30, inkRight = -1e30;
    for (char32_t code : decodeUtf8(utf8)) {
        const int glyph = stbtt_FindGlyphIndex(&info, static_cast<int>(code));
        if (previous) pen += stbtt_GetGlyphKernAdvance(&info, previous, glyph) * scale;
        int x0, y0, x1, y1;
        if (stbtt_GetGlyphBox(&info, glyph, &x0, &y0, &x1, &y1)) {
            inkTop = std::min(inkTop, -y1);
            inkBottom = std::max(inkBottom, -y0);
            inkLeft = std::min(inkLeft, pen + x0 * scale);
            inkRight = std::max(inkRight, pen + x1 * scale);
        }
        placed.push_back({glyph, pen});
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
        pen += advance * scale;
        previous = glyph;
    }
    // No glyph had an outline, as with a text of spaces. The empty field makes at() answer "far
    // outside" everywhere.
    if (inkLeft > inkRight) return {};
    // Whole-pixel origin, so every glyph's field lands on the canvas grid unresampled.
    const int originX = static_cast<int>(std::lround(centre.x - (inkLeft + inkRight) / 2.0));
    const int baseline = static_cast<int>(std::lround(centre.y - (inkTop + inkBottom) * scale / 2.0));
    const int padding = static_cast<int>(std::ceil(reach)) + 1;

    TextField field;
    field.x0 = static_cast<int>(std::floor(originX + inkLeft)) - padding - 1;
    field.y0 = static_cast<int>(std::floor(baseline + inkTop * scale)) - padding - 1;
    // The spare pixels absorb rounding of the origin and of each glyph's pen.
    field.width = static_cast<int>(std::ceil(inkRight - inkLeft)) + 2 * padding + 3;
    field.height = static_cast<int>(std::ceil((inkBottom - inkTop) * scale)) + 2 * padding + 3;
    field.inside.assign(static_cast<size_t>(field.width) * field.height, -static_cast<float>(padding));
    // Spreads the padding over the byte range around the edge value 128. A reach of 3.2 gives
    // padding 5 and 25.4 steps per pixel, so 5 pixels outside is stored as 1 and 5 inside as 255.
    const float perPixel = 127.0f / padding;
    for (const PlacedGlyph& g : placed) {
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetGlyphSDF(&info, scale, g.glyph, padding, 128, perPixel, &w, &h, &xoff, &yoff);
        if (!sdf) continue;
        const int left = originX + static_cast<int>(std::lround(g.penX)) + xoff - field.x0;
        const int top = baseline + yoff - field.y0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int fx = left + x, fy = top + y;
                if (fx < 0 || fy < 0 || fx >= field.width || fy >= field.height) continue;
                float& d = field.inside[static_cast<size_t>(fy) * field.width + fx];
                // Distances are positive inside, so the maximum is the union of glyphs whose
                // padded boxes overlap.
                d = std::max(d, (sdf[y * w + x] - 128.0f) / perPixel);
            }
        stbtt_FreeSDF(sdf, nullptr);
    }
    return field;
}

}  // namespace tools::sprites
