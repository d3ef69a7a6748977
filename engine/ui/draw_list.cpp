/*
 * Maps local rectangles to screen quads with the group alpha and clip attached, and trims sliced
 * quads at a fill edge.
 */
#include "engine/ui/draw_list.h"

#include <algorithm>

namespace engine::ui {

void QuadSink::add(const Rect& local, Vec4 uvRect, Vec4 colour, std::shared_ptr<const Bitmap> texture) {
    const float alpha = colour.a * alpha_;
    // Transparent or empty rectangles add no quad, so the list can grow by less than the number of
    // calls.
    if (alpha <= 0 || local.size().x <= 0 || local.size().y <= 0) return;
    UiQuad q;
    const Vec2 points[4] = {local.min, {local.max.x, local.min.y}, local.max, {local.min.x, local.max.y}};
    for (size_t i = 0; i < 4; ++i) q.corners[i] = Vec2(matrix_ * Vec4(points[i], 0, 1));
    q.uvRect = uvRect;
    q.colour = {colour.r, colour.g, colour.b, alpha};
    q.texture = std::move(texture);
    if (clip_) {
        q.clipped = true;
        q.clipRect = *clip_;
    }
    out_.push_back(std::move(q));
}

void cutRightOf(std::vector<SlicedQuad>& quads, float x) {
    // Dropping these first leaves only quads with min.x < x, so the division below has a positive
    // width.
    std::erase_if(quads, [x](const SlicedQuad& q) { return q.rect.min.x >= x; });
    for (auto& q : quads) {
        if (q.rect.max.x <= x) continue;
        // A quad from 0 to 100 with u from 0 to 0.5, cut at 25, gets t = 0.25 and ends at u =
        // 0.125.
        const float t = (x - q.rect.min.x) / (q.rect.max.x - q.rect.min.x);
        q.uv.z = q.uv.x + (q.uv.z - q.uv.x) * t;
        q.rect.max.x = x;
    }
}

}  // namespace engine::ui
