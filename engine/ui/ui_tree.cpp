/*
 * Folds matrix, alpha, clip and viewport down one recursion and hands them to the visitor at each
 * node it reaches. All four travel by value, so what a node changes reaches its own subtree and
 * not its siblings. An inactive node, or one marked for destruction, ends its branch without a
 * visit.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <vector>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_view.h"

namespace engine::ui {
namespace {

// A missing or disabled layer counts as 0, so a sibling with a negative order draws beneath such a
// node and one with a positive order above it.
int layerOf(const Node& node) {
    const auto* layer = node.getComponent<UiLayer>();
    return layer && layer->enabled() ? layer->order() : 0;
}

struct Walk {
    bool pressScale;
    const std::function<void(const UiVisit&)>& visit;

    Rect bounds(const Node& node, const Mat4& m) const {
        const Rect r = localRect(node);
        // Under rotation any corner can be the extreme one: a unit square turned 45 degrees about
        // its origin spans x -0.71 to 0.71 and y 0 to 1.41.
        const Vec2 corners[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
        Rect box{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
        for (Vec2 c : corners) {
            const Vec2 p = Vec2(m * Vec4(c, 0, 1));
            box.min = glm::min(box.min, p);
            box.max = glm::max(box.max, p);
        }
        return box;
    }

    void node(Node& n, Mat4 m, float alpha, std::optional<Rect> clip, const Node* viewport) const {
        // A panel destroyed this frame is gone for the player already: drawing it once more under
        // its replacement costs a full screen of fill in the very frame that builds the new one.
        if (!n.activeInHierarchy() || n.destroyRequested()) return;
        if (pressScale)
            if (auto* b = n.getComponent<Button>(); b && b->visualScale() != 1)
                m = glm::scale(m, Vec3(b->visualScale(), b->visualScale(), 1));
        if (auto* group = n.getComponent<CanvasGroup>(); group && group->enabled()) alpha *= group->alpha();
        // Clipping begins at the viewport node, not at the scroll view, so the view's other
        // children are not cut by it.
        if (auto* scroll = n.getComponent<ScrollView>(); scroll && scroll->enabled())
            viewport = scroll->viewportNode();
        if (&n == viewport) {
            const Rect area = bounds(n, m);
            // Nested viewports intersect. Disjoint ones, say x 0 to 100 and 150 to 200, give min
            // 150 above max 100, so a visitor must expect an inverted rectangle.
            clip = clip ? Rect{glm::max(clip->min, area.min), glm::min(clip->max, area.max)} : area;
        }
        visit(UiVisit{n, m, alpha, clip});
        bool layered = false;
        for (size_t i = 0; i < n.childCount() && !layered; ++i) layered = layerOf(*n.child(i)) != 0;
        if (!layered) {
            for (size_t i = 0; i < n.childCount(); ++i) {
                Node* child = n.child(i);
                node(*child, m * localMatrix(*child), alpha, clip, viewport);
            }
            return;
        }
        // Only the few parents of layered nodes pay for the sort.
        std::vector<Node*> children;
        for (size_t i = 0; i < n.childCount(); ++i) children.push_back(n.child(i));
        // Stability keeps sibling order within a layer: orders 0, 2, 0, -1 are visited as -1, 0,
        // 0, 2.
        std::stable_sort(children.begin(), children.end(),
                         [](const Node* a, const Node* b) { return layerOf(*a) < layerOf(*b); });
        for (Node* child : children) node(*child, m * localMatrix(*child), alpha, clip, viewport);
    }
};

}  // namespace

void walkCanvas(Node& canvas, bool pressScale, const std::function<void(const UiVisit&)>& visit) {
    Walk{pressScale, visit}.node(canvas, canvasMatrix(canvas), 1, std::nullopt, nullptr);
}

}  // namespace engine::ui
