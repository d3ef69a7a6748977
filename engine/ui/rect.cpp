/*
 * Works out the size and place of UI nodes, in their own units and in canvas units. Nothing is
 * cached: size() asks the parent for its size on each call, and canvasMatrix multiplies transforms
 * up through the parents, so both follow any change above the node. Positions are stored as the
 * node's local position, and anchored positions are derived from it through anchorReference.
 */
#include "engine/ui/rect.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/node.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

Vec2 UiRect::size() const {
    const Node* parent = node().parent();
    const Vec2 span = parent ? (anchorMax_ - anchorMin_) * rectSize(*parent) : Vec2(0);
    return span + sizeDelta_;
}

Rect UiRect::rect() const {
    const Vec2 s = size();
    return {-pivot_ * s, (Vec2(1) - pivot_) * s};
}

// With spread anchors the pivot picks the point between them. In a parent reaching from -100 to
// 100, anchors 0 and 1 give 0 for a pivot of 0.5 and -100 for a pivot of 0.
Vec2 UiRect::anchorReference() const {
    const Node* parent = node().parent();
    if (!parent) return Vec2(0);
    const Rect p = localRect(*parent);
    const Vec2 aMin = p.min + anchorMin_ * p.size();
    const Vec2 aMax = p.min + anchorMax_ * p.size();
    return glm::mix(aMin, aMax, pivot_);
}

Vec2 UiRect::anchoredPosition() const {
    return Vec2(node().localPosition()) - anchorReference();
}

void UiRect::setAnchoredPosition(Vec2 position) {
    const Vec2 at = anchorReference() + position;
    node().setLocalPosition({at.x, at.y, node().localPosition().z});
}

// The children's anchor points move with this size while their local positions do not, so anchored
// positions are read before the change and written back after it. When the width grows from 100 to
// 200 about a centred pivot, a child anchored at the right edge with local x 40 (anchored -10)
// moves to 90.
void UiRect::setSizeDelta(Vec2 sizeDelta) {
    std::vector<std::pair<UiRect*, Vec2>> kept;
    for (const auto& child : node().children())
        if (auto* r = child->getComponent<UiRect>()) kept.emplace_back(r, r->anchoredPosition());
    sizeDelta_ = sizeDelta;
    for (auto& [r, position] : kept) r->setAnchoredPosition(position);
}

// Solves size() for sizeDelta: anchors 0 to 1 in a parent 200 wide and a wanted width of 180 give
// -20.
void UiRect::setSize(Vec2 size) {
    const Node* parent = node().parent();
    const Vec2 span = parent ? (anchorMax_ - anchorMin_) * rectSize(*parent) : Vec2(0);
    setSizeDelta(size - span);
}

// The local position stays as it is, so moving the anchors can change the anchored position read
// afterwards.
void UiRect::setAnchors(Vec2 anchorMin, Vec2 anchorMax) {
    anchorMin_ = anchorMin;
    anchorMax_ = anchorMax;
}

Vec2 rectSize(const Node& node) {
    if (node.getComponent<Canvas>()) return kReferenceResolution;
    if (auto* r = node.getComponent<UiRect>()) return r->size();
    return Vec2(0);
}

Rect localRect(const Node& node) {
    if (node.getComponent<Canvas>()) return {-kReferenceResolution * 0.5f, kReferenceResolution * 0.5f};
    if (auto* r = node.getComponent<UiRect>()) return r->rect();
    return {};
}

Mat4 localMatrix(const Node& node) {
    Mat4 m = glm::translate(Mat4(1), node.localPosition());
    m *= glm::mat4_cast(node.localRotation());
    return glm::scale(m, node.localScale());
}

Mat4 canvasMatrix(const Node& node) {
    // The recursion ends here without the canvas node's own transform. The shift by half the
    // resolution puts the canvas's bottom left corner at (0, 0).
    if (node.getComponent<Canvas>()) return glm::translate(Mat4(1), Vec3(kReferenceResolution * 0.5f, 0));
    if (!node.parent()) return Mat4(1);
    return canvasMatrix(*node.parent()) * localMatrix(node);
}

std::array<Vec2, 4> canvasCorners(const Node& node) {
    const Mat4 m = canvasMatrix(node);
    const Rect r = localRect(node);
    const Vec2 local[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    std::array<Vec2, 4> out;
    for (size_t i = 0; i < 4; ++i) out[i] = Vec2(m * Vec4(local[i], 0, 1));
    return out;
}

Vec2 canvasCentre(const Node& node) {
    return Vec2(canvasMatrix(node) * Vec4(localRect(node).centre(), 0, 1));
}

Node* canvasOf(const Node& node) {
    for (const Node* n = &node; n; n = n->parent())
        if (n->getComponent<Canvas>()) return const_cast<Node*>(n);
    return nullptr;
}

}  // namespace engine::ui
