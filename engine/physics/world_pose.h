#pragma once
// A node's world pose computed in one walk up its parents (the node's own accessors walk the
// chain once per query). The same inputs always give the same bits, which is what lets the
// physics world tell "nobody touched this node" from "someone moved it".
#include "engine/base/math.h"

class btTransform;

namespace engine {

class Node;

struct WorldPose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};

    bool samePlacement(const WorldPose& o) const { return position == o.position && rotation == o.rotation; }
    // The pose of `child` expressed in this pose's frame, ignoring this pose's scale.
    WorldPose relative(const WorldPose& child) const;
};

WorldPose worldPose(const Node& node);

// Rigid transform of a pose, optionally shifted by an offset given in the pose's local axes.
btTransform toTransform(const WorldPose& pose, Vec3 localOffset = Vec3(0));

}  // namespace engine
