#pragma once
// One Bullet collision object of the physics world and what it stands for: a Rigidbody with the
// colliders it collects, or a single collider without a body (static, node-moved or trigger).
#include <array>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/world_pose.h"

namespace engine {

class Collider;
class Node;
class Rigidbody;

enum class ObjectKind {
    Dynamic,      // a Rigidbody moved by physics
    Kinematic,    // a kinematic Rigidbody, following its node
    Static,       // colliders without a body; kinematic in Bullet once their node moves
    Trigger,      // a trigger without a body
    BodyTrigger,  // a trigger in a Rigidbody's subtree
};

// Broadphase groups. Pairs form only where each side's mask holds the other's group, so two
// objects without a body never pair, and kinematic bodies only meet moving bodies and triggers.
int collisionGroup(ObjectKind kind);
int collisionMask(ObjectKind kind);

struct PhysicsObject {
    ObjectKind kind = ObjectKind::Static;
    Node* node = nullptr;              // the node whose pose the object follows
    Rigidbody* body = nullptr;         // the body, or for BodyTrigger the body it belongs to
    std::vector<Collider*> colliders;  // compound child i is colliders[i]
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> ownShape;  // compound or empty shape of a body
    std::vector<WorldPose> childPoses;           // collider node poses relative to a body node
    WorldPose pose;                              // node pose last taken from or written to the node
    bool moving = false;                         // a static object that has moved: kinematic from then on
    Vec3 velocityBeforeStep{0};
    // Transforms of the last steps of an object that follows its node. Frames (60 Hz) and steps
    // (50 Hz) alternate between one and two frames of motion per step, so the velocity of a
    // steadily moving node is only right on average: five steps hold six frames.
    static constexpr int kMotionWindow = 5;
    std::array<btTransform, kMotionWindow + 1> recent;
    int recentCount = 0;

    btRigidBody* rigid() const { return btRigidBody::upcast(object.get()); }
    bool isBody() const { return kind == ObjectKind::Dynamic || kind == ObjectKind::Kinematic; }
    bool isTrigger() const { return kind == ObjectKind::Trigger || kind == ObjectKind::BodyTrigger; }
    bool followsNode() const { return kind == ObjectKind::Kinematic || moving; }
    void remember(const btTransform& t);
    // Velocity over the remembered steps (Bullet's own covers the last step only).
    void averageMotion(float step, btVector3& linear, btVector3& angular) const;
    Vec3 velocity() const;
};

}  // namespace engine
