/*
 * Moves a content node and keeps it in bounds against a viewport. scrollBy applies the movement
 * and then calls clamp, which measures both rectangles in the space of the content's parent, so
 * the correction can be added straight to the local position. Both do nothing while the content or
 * its parent is absent.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <limits>

#include "engine/scene/node.h"
#include "engine/ui/rect.h"

namespace engine::ui {
namespace {

// The bounding box of a node's rectangle in another space (given as canvas → that space).
Rect boundsIn(const Node& node, const Mat4& fromCanvas) {
    // The box starts inside out, so the first corner sets both bounds.
    Rect box{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
    for (Vec2 corner : canvasCorners(node)) {
        const Vec2 p = Vec2(fromCanvas * Vec4(corner, 0, 1));
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

}  // namespace

Node* ScrollView::viewportNode() const {
    return viewport ? viewport.get() : &node();
}

void ScrollView::scrollBy(Vec2 canvasDelta) {
    Node* c = content.get();
    if (!c || !c->parent()) return;
    const Vec2 delta{horizontal ? canvasDelta.x : 0, vertical ? canvasDelta.y : 0};
    // The fourth component is 0 because a delta has no position: the parent's translation must not
    // be added. Under a parent scaled by 2, a delta of 10 moves the content by 5.
    const Vec3 local = Vec3(glm::inverse(canvasMatrix(*c->parent())) * Vec4(delta, 0, 0));
    c->setLocalPosition(c->localPosition() + local);
    clamp();
}

void ScrollView::clamp() {
    Node* c = content.get();
    if (!c || !c->parent()) return;
    const Mat4 toParent = glm::inverse(canvasMatrix(*c->parent()));
    const Rect area = boundsIn(*viewportNode(), toParent);
    const Rect box = boundsIn(*c, toParent);
    Vec2 shift{0};
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        // Content from 20 to 170 over an area from 0 to 100 shifts by -20. Being at least as
        // large, it cannot leave a gap on both sides, so at most one correction applies.
        if (box.size()[axis] >= area.size()[axis]) {
            if (box.min[axis] > area.min[axis]) shift[axis] = area.min[axis] - box.min[axis];
            if (box.max[axis] < area.max[axis]) shift[axis] = area.max[axis] - box.max[axis];
        } else {
            // The y axis points up, so resting at the top aligns the maxima.
            shift[axis] = axis == 0 ? area.min.x - box.min.x : area.max.y - box.max.y;
        }
    }
    if (shift != Vec2(0)) c->setLocalPosition(c->localPosition() + Vec3(shift, 0));
}

}  // namespace engine::ui
