#pragma once
// UI rectangles. A UI node's rectangle has a size and a pivot (the point that its local position
// places, relative to the parent's pivot); anchors tie it to its parent's rectangle: equal
// anchors (default: the parent's centre) keep the size fixed, spread anchors stretch it by the
// anchored span of the parent plus `sizeDelta`. Local positions are canvas units; the node's
// transform is the truth, and anchored positions are read and written through it.
#include <array>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace engine::ui {

struct Rect {
    Vec2 min{0};
    Vec2 max{0};
    Vec2 size() const { return max - min; }
    Vec2 centre() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class UiRect : public Component {
public:
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    // The rectangle's real size: the anchored span of the parent plus sizeDelta.
    Vec2 size() const;
    // Relative to the pivot, in the node's local units.
    Rect rect() const;
    // The pivot's offset from the anchor point in the parent (what a layout keeps when the parent
    // resizes).
    Vec2 anchoredPosition() const;

    // Size changes keep the anchored positions of the children, so pinned children stay pinned.
    void setSizeDelta(Vec2 sizeDelta);
    void setSize(Vec2 size);
    void setPivot(Vec2 pivot) { pivot_ = pivot; }
    void setAnchors(Vec2 anchorMin, Vec2 anchorMax);
    void setAnchoredPosition(Vec2 position);

private:
    Vec2 anchorReference() const;

    Vec2 sizeDelta_{100, 100};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
};

// --- geometry of any node under a canvas -----------------------------------------------------
// A canvas node is the whole canvas; a node without UiRect is a point at its pivot.
Vec2 rectSize(const Node& node);
Rect localRect(const Node& node);
// The node's own translation · rotation · scale.
Mat4 localMatrix(const Node& node);
// Local units to canvas units, through the parents up to the canvas root.
Mat4 canvasMatrix(const Node& node);
// Corners of the node's rectangle in canvas units: bottom left, bottom right, top right, top left.
std::array<Vec2, 4> canvasCorners(const Node& node);
Vec2 canvasCentre(const Node& node);
// The canvas root above (or at) the node; null outside any canvas.
Node* canvasOf(const Node& node);

}  // namespace engine::ui
