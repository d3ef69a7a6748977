#pragma once
// A sprite: an image, the part of it that is drawn and the 9-slice borders that keep rounded
// corners sharp when the sprite is stretched. One image pixel is one canvas unit.
#include <memory>
#include <string_view>

#include "engine/base/bitmap.h"
#include "engine/base/math.h"

namespace engine {
class Resources;
}

namespace engine::ui {

struct Sprite {
    std::shared_ptr<const Bitmap> image;
    // x, y, width, height in image pixels from the image's top left; zero size means the whole image.
    Vec4 rect{0, 0, 0, 0};
    // 9-slice borders in pixels: left, bottom, right, top.
    Vec4 border{0, 0, 0, 0};

    // The whole image at a path under the asset roots; empty (with a log line) when missing.
    static Sprite load(Resources& resources, std::string_view path);

    bool empty() const { return !image; }
    // The drawn part in pixels, the sub-rect resolved against the image.
    Vec4 pixelRect() const;
    Vec2 size() const;
    bool sliced() const { return border != Vec4(0); }
    // The uv rectangle of a pixel box given from the drawn part's bottom left: u0, v0 at the bottom
    // left, u1, v1 at the top right, v = 0 on the image's bottom row.
    Vec4 uvOf(Vec2 from, Vec2 to) const;
};

}  // namespace engine::ui
