/*
 * Passes a component's requests on to its node's scene, which runs the hooks and carries out
 * destruction; scene and time need a node attached.
 */
#include "engine/scene/component.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine {

Scene& Component::scene() const {
    return node_->scene();
}

const FrameTime& Component::time() const {
    return node_->scene().time();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // On an inactive or absent node only the flag changes.
    if (!node_ || !node_->activeInHierarchy()) return;
    if (on)
        node_->scene().activate(*this);
    else
        node_->scene().deactivate(*this);
}

bool Component::isActiveAndEnabled() const {
    return running_;
}

void Component::destroy() {
    if (node_) node_->scene().queueDestroy(*this);
}

}  // namespace engine
