#pragma once
// Scroll view: a content rectangle dragged inside a viewport, vertically and/or horizontally.
// The content never leaves a gap inside the viewport: when it is larger than the viewport its
// edges stay outside the viewport's, when smaller it rests at the top (left) edge. The viewport
// clips what is drawn and hit inside it.
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"

namespace engine::ui {

class ScrollView : public Component {
public:
    NodeRef viewport;  // the scroll view's own node when empty
    NodeRef content;
    bool horizontal = false;
    bool vertical = true;

    Node* viewportNode() const;
    // Moves the content by a canvas-unit delta along the enabled axes, then clamps it.
    void scrollBy(Vec2 canvasDelta);
    void clamp();
};

}  // namespace engine::ui
