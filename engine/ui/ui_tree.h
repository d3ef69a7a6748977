#pragma once
// Walks a canvas's active UI nodes in drawing order (depth first, parents before children,
// siblings by UiLayer order and then in sibling order), with each node's local → canvas matrix,
// the alpha of the canvas groups above it and the clip rectangle of the scroll-view viewports it
// lies in.
#include <functional>
#include <optional>

#include "engine/base/math.h"
#include "engine/ui/rect.h"

namespace engine {
class Node;
}

namespace engine::ui {

struct UiVisit {
    Node& node;
    Mat4 canvasFromLocal;
    float alpha;
    std::optional<Rect> clip;  // canvas units
};

// With pressScale the held buttons' visual shrink is in the matrices (drawing); without it the
// matrices are the layout's (hit testing).
void walkCanvas(Node& canvas, bool pressScale, const std::function<void(const UiVisit&)>& visit);

}  // namespace engine::ui
