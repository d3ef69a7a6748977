/*
 * Packs bitmaps left to right on shelves stacked down the newest page; the shelf fields describe
 * that page alone, and earlier pages receive nothing more.
 */
#include "engine/ui/glyph_atlas.h"

#include <algorithm>

namespace engine::ui {

void GlyphAtlas::newPage() {
    pages_.push_back(std::make_shared<Bitmap>(pageSize_, pageSize_, PixelFormat::Coverage));
    shelfX_ = shelfY_ = shelfHeight_ = 0;
}

std::optional<AtlasSlot> GlyphAtlas::place(int width, int height, std::span<const std::uint8_t> coverage) {
    const int w = width + kPadding, h = height + kPadding;
    // Refusing oversized bitmaps here means that a fresh page can always hold what follows.
    if (width <= 0 || height <= 0 || w > pageSize_ || h > pageSize_) return std::nullopt;
    if (pages_.empty()) newPage();
    // The shelf is closed before the page check, so that check sees the new row. On a 512 page,
    // shelfX_ = 500 with w = 21 starts a new shelf.
    if (shelfX_ + w > pageSize_) {
        shelfY_ += shelfHeight_;
        shelfX_ = shelfHeight_ = 0;
    }
    if (shelfY_ + h > pageSize_) newPage();
    const AtlasSlot slot{static_cast<int>(pages_.size()) - 1, shelfX_, shelfY_, width, height};
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);

    pages_.back()->write(slot.x, slot.y, width, height, coverage);
    return slot;
}

}  // namespace engine::ui
