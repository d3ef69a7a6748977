/*
 * Composes a node's world pose from its parent chain, expresses one pose in another's frame, and
 * makes Bullet's rigid transforms from poses.
 */
#include "engine/physics/world_pose.h"

#include "engine/physics/bullet_convert.h"
#include "engine/scene/node.h"

namespace engine {

WorldPose worldPose(const Node& node) {
    const Node* parent = node.parent();
    if (!parent) return {node.localPosition(), node.localRotation(), node.localScale()};
    const WorldPose p = worldPose(*parent);
    // Scale works per axis: parent scale (2, 1, 1) moves local (3, 0, 0) to 6 along the parent's
    // x.
    return {p.position + p.rotation * (p.scale * node.localPosition()), p.rotation * node.localRotation(),
            p.scale * node.localScale()};
}

WorldPose WorldPose::relative(const WorldPose& child) const {
    const Quat inverse = glm::inverse(rotation);
    return {inverse * (child.position - position), glm::normalize(inverse * child.rotation), child.scale};
}

// The pose's scale is not applied, so callers scale the offset first.
btTransform toTransform(const WorldPose& pose, Vec3 localOffset) {
    const Vec3 origin = pose.position + pose.rotation * localOffset;
    return btTransform(toBullet(glm::normalize(pose.rotation)), toBullet(origin));
}

}  // namespace engine
