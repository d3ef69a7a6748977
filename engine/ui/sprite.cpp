/*
 * Loads a sprite's image and turns its pixel rectangle, measured from the image's top, into
 * texture coordinates measured from the bottom.
 */
#include "engine/ui/sprite.h"

#include "engine/scene/resources.h"

namespace engine::ui {

Sprite Sprite::load(Resources& resources, std::string_view path) {
    Sprite sprite;
    sprite.image = resources.load<Bitmap>(path);
    return sprite;
}

Vec4 Sprite::pixelRect() const {
    if (!image) return Vec4(0);
    // A rectangle without a positive width and height selects the whole image.
    if (rect.z <= 0 || rect.w <= 0) return {0, 0, image->width(), image->height()};
    return rect;
}

Vec2 Sprite::size() const {
    const Vec4 r = pixelRect();
    return {r.z, r.w};
}

Vec4 Sprite::uvOf(Vec2 from, Vec2 to) const {
    if (!image || image->width() == 0 || image->height() == 0) return {0, 0, 1, 1};
    const Vec4 r = pixelRect();
    const float w = static_cast<float>(image->width());
    const float h = static_cast<float>(image->height());
    // The drawn part's bottom edge lies r.y + r.w pixels below the image's top.
    const float bottom = h - (r.y + r.w);
    // In an image 100 high, r.y = 10 and r.w = 30 give bottom = 60, so heights 0 to 30 map to 0.6
    // to 0.9.
    return {(r.x + from.x) / w, (bottom + from.y) / h, (r.x + to.x) / w, (bottom + to.y) / h};
}

}  // namespace engine::ui
