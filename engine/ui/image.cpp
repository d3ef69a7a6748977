/*
 * Turns a node's rectangle into textured quads for the sink. Image builds one quad, or up to nine
 * for a sliced sprite, and then cuts them at the fill edge, so filling works alike for both types.
 * RawImage hands over a single quad directly. Native sizing writes to the node's UiRect, adding
 * one if the node has none.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene.h"

namespace engine::ui {
namespace {

UiRect& rectOn(Node& node) {
    if (auto* r = node.getComponent<UiRect>()) return *r;
    return node.addComponent<UiRect>();
}

// The nine parts of a sliced sprite over a rectangle; borders shrink evenly when the rectangle
// is smaller than both borders together.
std::vector<SlicedQuad> nineSlice(const Sprite& sprite, const Rect& rect) {
    const Vec2 size = rect.size();
    const Vec2 pixels = sprite.size();
    Vec2 low{sprite.border.x, sprite.border.y}, high{sprite.border.z, sprite.border.w};
    for (int axis = 0; axis < 2; ++axis) {
        // Borders of 30 and 30 on a width of 40 shrink by 40 / 60 to 20 each, leaving a middle of
        // zero width. Each axis shrinks on its own.
        const float total = low[axis] + high[axis];
        if (total > size[axis] && total > 0) {
            const float shrink = size[axis] / total;
            low[axis] *= shrink;
            high[axis] *= shrink;
        }
    }
    const float xs[4] = {rect.min.x, rect.min.x + low.x, rect.max.x - high.x, rect.max.x};
    const float ys[4] = {rect.min.y, rect.min.y + low.y, rect.max.y - high.y, rect.max.y};
    // These use the unshrunk borders, so a squeezed corner still shows its whole artwork.
    const float us[4] = {0, sprite.border.x, pixels.x - sprite.border.z, pixels.x};
    const float vs[4] = {0, sprite.border.y, pixels.y - sprite.border.w, pixels.y};
    std::vector<SlicedQuad> out;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Rect part{{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}};
            // Absent borders and a vanished middle give empty parts; a sprite with only left and
            // right borders yields three quads.
            if (part.size().x <= 0 || part.size().y <= 0) continue;
            out.push_back({part, sprite.uvOf({us[col], vs[row]}, {us[col + 1], vs[row + 1]})});
        }
    return out;
}

}  // namespace

void Image::setSpritePath(const std::string& path) {
    Sprite loaded = Sprite::load(node().scene().resources(), path);
    sprite_.image = loaded.image;
}

void Image::setFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::setNativeSize() {
    if (!sprite_.empty()) rectOn(node()).setSize(sprite_.size());
}

void Image::emit(QuadSink& sink) {
    const Rect rect = localRect(node());
    std::vector<SlicedQuad> quads;
    if (sprite_.empty())
        quads.push_back({rect, {0, 0, 1, 1}});
    else if (type_ == ImageType::Sliced && sprite_.sliced())
        quads = nineSlice(sprite_, rect);
    else
        quads.push_back({rect, sprite_.uvOf({0, 0}, sprite_.size())});
    // A rectangle from -100 to 100 at fill 0.25 is cut at -50. At 0 the cut lies on the left edge
    // and every quad is dropped.
    if (fillAmount_ < 1) cutRightOf(quads, rect.min.x + rect.size().x * fillAmount_);
    for (const auto& q : quads) sink.add(q.rect, q.uv, colour(), sprite_.image);
}

void RawImage::setTexturePath(const std::string& path) {
    texture_ = node().scene().resources().load<Bitmap>(path);
}

void RawImage::setNativeSize() {
    if (texture_) rectOn(node()).setSize({texture_->width(), texture_->height()});
}

void RawImage::emit(QuadSink& sink) {
    // The sink wants two corners, not a position and a size: {0.5, 0, 0.5, 1} becomes {0.5, 0, 1,
    // 1}.
    const Vec4 uv{uvRect_.x, uvRect_.y, uvRect_.x + uvRect_.z, uvRect_.y + uvRect_.w};
    sink.add(localRect(node()), uv, colour(), texture_);
}

}  // namespace engine::ui
