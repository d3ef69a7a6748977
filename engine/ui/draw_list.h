#pragma once
// The UI draw list: screen-space quads in drawing order, independent of any graphics API. The
// renderer draws them over the 3D view in this order, uploading each quad's CPU image as a
// texture (keyed by the image's id, uploaded again when its version changes).
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/bitmap.h"
#include "engine/base/math.h"
#include "engine/ui/rect.h"

namespace engine::ui {

struct UiQuad {
    // Screen pixels, origin at the bottom left, y up: bottom left, bottom right, top right, top
    // left of the rectangle as the node's transform places it (rotation and scale included).
    std::array<Vec2, 4> corners;
    // u0, v0 at the bottom left corner; u1, v1 at the top right; v = 0 is the image's bottom row.
    Vec4 uvRect{0, 0, 1, 1};
    Vec4 colour{1, 1, 1, 1};  // straight alpha, the alphas of the canvas groups above multiplied in
    std::shared_ptr<const Bitmap> texture;  // null: plain colour
    bool clipped = false;
    Vec4 clipRect{0, 0, 0, 0};  // screen pixels: min x, min y, max x, max y
};

// Collects the quads of one graphic: rectangles in the node's local units, mapped to the screen.
class QuadSink {
public:
    QuadSink(std::vector<UiQuad>& out, const Mat4& screenFromLocal, float alpha, std::optional<Vec4> clip)
        : out_(out), matrix_(screenFromLocal), alpha_(alpha), clip_(clip) {}

    void add(const Rect& local, Vec4 uvRect, Vec4 colour, std::shared_ptr<const Bitmap> texture);

private:
    std::vector<UiQuad>& out_;
    Mat4 matrix_;
    float alpha_;
    std::optional<Vec4> clip_;
};

// Cuts quads at a local x: the parts right of it are dropped, uvs follow (horizontal fill).
struct SlicedQuad {
    Rect rect;
    Vec4 uv;
};
void cutRightOf(std::vector<SlicedQuad>& quads, float x);

}  // namespace engine::ui
