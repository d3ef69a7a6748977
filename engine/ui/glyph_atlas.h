#pragma once
// Glyph bitmaps packed into atlas pages (coverage bitmaps: white, the glyph's coverage its
// alpha), a new page started whenever the current one is full. Rows of glyphs are packed on shelves.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/bitmap.h"

namespace engine::ui {

struct AtlasSlot {
    int page = 0;
    int x = 0, y = 0;  // pixels from the page's top left
    int width = 0, height = 0;
};

class GlyphAtlas {
public:
    // A page is uploaded again whole whenever a glyph is added to it: at 512 pixels that costs a
    // quarter of what 1024 did, and the few hundred glyphs of the game's screens fit one or two.
    explicit GlyphAtlas(int pageSize = 512) : pageSize_(pageSize) {}

    // Copies a coverage bitmap (one byte a pixel, top row first) into a free spot; nullopt when it
    // is larger than a page.
    std::optional<AtlasSlot> place(int width, int height, std::span<const std::uint8_t> coverage);
    const std::vector<std::shared_ptr<Bitmap>>& pages() const { return pages_; }
    int pageSize() const { return pageSize_; }

private:
    static constexpr int kPadding = 1;  // keeps neighbours out of filtered samples
    void newPage();

    int pageSize_;
    std::vector<std::shared_ptr<Bitmap>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

}  // namespace engine::ui
