#include "game/props/SwingFrame.h"

#include "engine/scene/node.h"

namespace game {

void SwingFrame::onCreate() {
    authored_ = node().localRotation();
    onLateUpdate();
}

void SwingFrame::onLateUpdate() {
    const engine::Node* swinging = node().parent();
    if (!swinging) return;
    // The swinging root turns as yaw * pitch * roll; undoing its roll leaves the frame on the
    // root's yaw and pitch, which is how the course placed the hazard.
    const float roll = engine::toEuler(swinging->localRotation()).z;
    node().setLocalRotation(engine::fromEuler({0, 0, -roll}) * authored_);
}

}  // namespace game
