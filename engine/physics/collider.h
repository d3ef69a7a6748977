#pragma once
// Colliders make a node solid or a trigger volume. A collider moves with the nearest Rigidbody on
// its node or an ancestor (one compound body per Rigidbody); without one it is static, or
// kinematic once its node moves, so tweened platforms carry and push what rests on them. Shapes
// follow the node's lossy scale.
#include <cstdint>
#include <memory>

#include "engine/base/math.h"
#include "engine/scene/component.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct PhysicsObject;

enum class ColliderShape { Box, Sphere, Capsule, Cylinder, Mesh };

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    virtual ColliderShape shape() const = 0;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);
    // Friction and restitution combine by averaging both sides; read at every new contact point.
    float friction() const { return friction_; }
    void setFriction(float friction) { friction_ = friction; }
    float restitution() const { return restitution_; }
    void setRestitution(float restitution) { restitution_ = restitution; }
    // Offset of the shape in the node's local space (scaled with the node).
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);

    // The body this collider belongs to; null while static or outside the physics world.
    Rigidbody* attachedRigidbody() const;
    bool inWorld() const { return world_ != nullptr; }
    Vec3 worldCenter() const;

    void onEnable() override;
    void onDisable() override;

protected:
    // The Bullet shape for the node's lossy scale; bodies that move under physics
    // need a convex shape.
    virtual std::unique_ptr<btCollisionShape> buildShape(Vec3 scale, bool dynamic) const = 0;
    // Subclasses call this when a shape parameter changed.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    PhysicsWorld* world_ = nullptr;
    PhysicsObject* object_ = nullptr;
    std::unique_ptr<btCollisionShape> builtShape_;
    Vec3 builtScale_{0};
    uint64_t serial_ = 0;   // identity in the world, renewed at every attach
    bool pending_ = false;  // waiting to be placed at the next synchronisation
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float restitution_ = 0;
    Vec3 center_{0};
};

}  // namespace engine
