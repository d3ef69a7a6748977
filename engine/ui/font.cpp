/*
 * Maps a font file into memory and answers metrics, advances and kerning by scaling stb_truetype's
 * font units to the em size asked for. Bitmaps take a longer path: bitmap looks in the cache, and
 * on a miss rasterise draws the coverage, dilate grows it if an outline is wanted, and the atlas
 * stores the result. The face must stay mapped for all of this, as stb_truetype reads the file's
 * bytes in place.
 */
#include "engine/ui/font.h"

#include <fcntl.h>
#include <stb_truetype.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/resources.h"

namespace engine::ui {

// The font file mapped read-only: a CJK font is several megabytes, of which the glyphs drawn
// touch a few pages, so only those take memory.
struct Font::Face {
    // The info below keeps a pointer into these bytes, so the mapping lives as long as the Face.
    // Copying is deleted because two owners would unmap it twice.
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    stbtt_fontinfo info{};

    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() {
        if (bytes) munmap(const_cast<unsigned char*>(bytes), size);
    }

    bool map(const std::filesystem::path& file) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat status {};
        // Directories and empty files are refused before mapping; mmap fails on a length of zero.
        const bool readable = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
                              static_cast<std::size_t>(status.st_size) <= kMaxFileBytes;
        void* mapped =
            readable ? mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                     : MAP_FAILED;
        ::close(fd);
        // A mapping outlives its descriptor, so the file is already closed here on success and
        // failure alike.
        if (mapped == MAP_FAILED) return false;
        // Set only on success, so the destructor of a Face that failed to map has nothing to
        // unmap.
        bytes = static_cast<const unsigned char*>(mapped);
        size = static_cast<std::size_t>(status.st_size);
        return true;
    }
};

Font::Font(std::unique_ptr<Face> face) : face_(std::move(face)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::open(const std::filesystem::path& file) {
    auto face = std::make_unique<Face>();
    if (!face->map(file)) {
        log::error("cannot read font " + file.string());
        return nullptr;
    }
    const unsigned char* bytes = face->bytes;
    // A plain font file gives offset 0 for index 0, a collection the offset of its first face, and
    // unrecognised data a negative number.
    const int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, bytes, offset)) {
        log::error("not a TrueType font: " + file.string());
        return nullptr;
    }
    return std::shared_ptr<Font>(new Font(std::move(face)));
}

std::shared_ptr<Font> Font::loadFile(const std::filesystem::path& file, Resources&) {
    return open(file);
}

FontMetrics Font::metrics(float size) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &gap);
    // Scales by the em square, not by ascent minus descent as stbtt_ScaleForPixelHeight does.
    // Advances, kerning and bitmaps use the same scale, so they line up.
    const float scale = stbtt_ScaleForMappingEmToPixels(&face_->info, size);
    return {ascent * scale, descent * scale, gap * scale};
}

int Font::glyphIndex(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint));
}

float Font::advance(int glyph, float size) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face_->info, glyph, &advance, &bearing);
    return advance * stbtt_ScaleForMappingEmToPixels(&face_->info, size);
}

float Font::kerning(int left, int right, float size) const {
    return stbtt_GetGlyphKernAdvance(&face_->info, left, right) *
           stbtt_ScaleForMappingEmToPixels(&face_->info, size);
}

const GlyphBitmap& Font::bitmap(int glyph, int size, float outline) {
    // Outlines are keyed in quarter pixels: 1.5 and 1.55 both become 6 and share the bitmap of
    // whichever was asked for first. The clamp keeps this part at 256 or less, within the 12 bits
    // below the size.
    const auto outlineKey = static_cast<std::uint64_t>(std::lround(std::clamp(outline, 0.0f, 64.0f) * 4));
    // The size part is at most 4096 << 12 = 2^24, so it stays clear of the glyph, which starts at
    // bit 32.
    const std::uint64_t key = (static_cast<std::uint64_t>(glyph) << 32) |
                              (static_cast<std::uint64_t>(std::clamp(size, 1, 4096)) << 12) | outlineKey;
    auto it = bitmaps_.find(key);
    // Empty results are cached too, so a space, or a glyph too large for a page, is not rasterised
    // or logged again.
    if (it == bitmaps_.end())
        it = bitmaps_.emplace(key, rasterise(glyph, std::clamp(size, 1, 4096), outline)).first;
    // References into an unordered_map survive later insertions, so this one stays valid while
    // more glyphs are added.
    return it->second;
}

namespace {

// Grows a coverage bitmap by a radius: every pixel takes the strongest coverage within the
// radius, with a one-pixel soft edge, so outlines stay round and gap-free at any width.
std::vector<std::uint8_t> dilate(const std::vector<std::uint8_t>& coverage, int w, int h, float radius,
                                 int pad) {
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -pad; dy <= pad; ++dy)
        for (int dx = -pad; dx <= pad; ++dx) {
            // With radius 2, an offset of (2, 0) weighs 1, (2, 1) at distance 2.24 weighs about
            // 0.76, and (3, 0) weighs 0.
            const float weight =
                std::clamp(radius + 1 - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
            if (weight > 0) taps.push_back({dx, dy, weight});
        }
    const int ow = w + 2 * pad, oh = h + 2 * pad;
    std::vector<std::uint8_t> out(static_cast<size_t>(ow) * static_cast<size_t>(oh), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t c = coverage[static_cast<size_t>(y * w + x)];
            if (c == 0) continue;
            for (const Tap& t : taps) {
                // The shift by pad keeps the index in range, as dx and dy lie within ±pad.
                auto& o = out[static_cast<size_t>((y + pad + t.dy) * ow + (x + pad + t.dx))];
                // The maximum, unlike a sum, cannot pass 255 or harden the soft edge where many
                // taps overlap.
                o = std::max(o, static_cast<std::uint8_t>(std::lround(c * t.weight)));
            }
        }
    return out;
}

}  // namespace

GlyphBitmap Font::rasterise(int glyph, int size, float outline) {
    const float scale = stbtt_ScaleForMappingEmToPixels(&face_->info, static_cast<float>(size));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    GlyphBitmap out;
    // A glyph without ink, such as a space, returns with empty still true and takes no atlas room;
    // its width comes from advance.
    if (w <= 0 || h <= 0) return out;
    std::vector<std::uint8_t> coverage(static_cast<size_t>(w) * static_cast<size_t>(h));
    stbtt_MakeGlyphBitmap(&face_->info, coverage.data(), w, h, w, scale, scale, glyph);
    if (outline > 0) {
        // Room for the radius and its soft edge: an outline of 1.5 gives pad 3, so a 10 × 12 glyph
        // becomes 16 × 18.
        const int pad = static_cast<int>(std::ceil(outline)) + 1;
        coverage = dilate(coverage, w, h, outline, pad);
        w += 2 * pad;
        h += 2 * pad;
        // Moving the top left out by pad keeps the glyph itself in the same place relative to the
        // pen.
        x0 -= pad;
        y0 -= pad;
    }
    auto slot = atlas_.place(w, h, coverage);
    if (!slot) {
        log::error("glyph " + std::to_string(glyph) + " at size " + std::to_string(size) +
                   " does not fit an atlas page");
        return out;
    }
    out.slot = *slot;
    out.offset = {static_cast<float>(x0), static_cast<float>(y0)};
    out.empty = false;
    return out;
}

}  // namespace engine::ui
