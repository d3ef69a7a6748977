// Building the Bullet objects of the physics world: one rigid body per Rigidbody (its colliders
// as one shape, a compound when there are several or they sit off the body's origin) and one
// object per collider without a body.
#include <algorithm>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_bullet.h"
#include "engine/scene/node.h"

namespace engine {
namespace {

// Radius of a sphere that fits inside a convex shape: the sweep size of continuous collision.
float innerRadius(const btCollisionShape& shape) {
    if (!shape.isConvex()) return 0;
    btVector3 low, high;
    shape.getAabb(btTransform::getIdentity(), low, high);
    const btVector3 half = (high - low) * 0.5f;
    return std::min({half.x(), half.y(), half.z()});
}

Vec3 localInertia(const btCollisionShape& shape, float mass) {
    // An empty body behaves like a ball of half a metre.
    if (shape.getShapeType() == EMPTY_SHAPE_PROXYTYPE) return Vec3(0.4f * mass * 0.25f);
    btVector3 inertia(0, 0, 0);
    shape.calculateLocalInertia(mass, inertia);
    return fromBullet(inertia);
}

void label(btCollisionShape& shape, Collider& collider, int index) {
    shape.setUserPointer(&collider);
    shape.setUserIndex(index);
}

}  // namespace

PhysicsObject& PhysicsWorld::addObject(std::unique_ptr<PhysicsObject> object) {
    object->object->setUserPointer(object.get());
    objects_.push_back(std::move(object));
    return *objects_.back();
}

void PhysicsWorld::removeObject(PhysicsObject& object) {
    removeFromBullet(object);
    std::erase_if(objects_, [&object](const auto& o) { return o.get() == &object; });
}

void PhysicsWorld::addToBullet(PhysicsObject& object) {
    btCollisionObject& o = *object.object;
    o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    const int group = collisionGroup(object.kind);
    const int mask = collisionMask(object.kind);
    if (btRigidBody* body = object.rigid())
        bullet_->world.addRigidBody(body, group, mask);
    else
        bullet_->world.addCollisionObject(&o, group, mask);
    // Bodies never sleep: a resting ball must answer the next touch of the finger at once. A
    // body's triggers stay awake too, or Bullet would skip their pairs with still objects.
    // Objects that do not move keep still, so that Bullet skips their bounds every step.
    const bool awake = object.isBody() || object.moving || object.kind == ObjectKind::BodyTrigger;
    o.forceActivationState(awake ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsWorld::removeFromBullet(PhysicsObject& object) {
    if (!object.object->getBroadphaseHandle()) return;
    if (btRigidBody* body = object.rigid())
        bullet_->world.removeRigidBody(body);
    else
        bullet_->world.removeCollisionObject(object.object.get());
}

void PhysicsWorld::rebuildBody(PhysicsObject& object) {
    removeFromBullet(object);
    btRigidBody& body = *object.rigid();
    const WorldPose bodyPose = worldPose(*object.node);
    const bool dynamic = object.kind == ObjectKind::Dynamic;
    auto compound = std::make_unique<btCompoundShape>();
    object.childPoses.clear();
    for (size_t i = 0; i < object.colliders.size(); ++i) {
        Collider& c = *object.colliders[i];
        const WorldPose part = &c.node() == object.node ? WorldPose{Vec3(0), kIdentity, bodyPose.scale}
                                                        : bodyPose.relative(worldPose(c.node()));
        c.builtShape_ = c.buildShape(part.scale, dynamic);
        label(*c.builtShape_, c, static_cast<int>(i));
        compound->addChildShape(toTransform(part, c.center() * part.scale), c.builtShape_.get());
        object.childPoses.push_back(part);
    }
    // The old shape goes only after the body holds the new one.
    auto previous = std::move(object.ownShape);
    const bool single = object.colliders.size() == 1 && &object.colliders[0]->node() == object.node &&
                        object.colliders[0]->center() == Vec3(0);
    if (object.colliders.empty()) {
        object.ownShape = std::make_unique<btEmptyShape>();
        body.setCollisionShape(object.ownShape.get());
    } else if (single) {
        body.setCollisionShape(object.colliders[0]->builtShape_.get());
    } else {
        object.ownShape = std::move(compound);
        body.setCollisionShape(object.ownShape.get());
    }
    applyBodySettings(object);
    addToBullet(object);
}

void PhysicsWorld::rebuildSingle(PhysicsObject& object) {
    removeFromBullet(object);
    Collider& c = *object.colliders[0];
    c.builtShape_ = c.buildShape(object.pose.scale, false);
    label(*c.builtShape_, c, 0);
    btCollisionObject& o = *object.object;
    o.setCollisionShape(c.builtShape_.get());
    const btTransform t = toTransform(object.pose, c.center() * object.pose.scale);
    o.setWorldTransform(t);
    o.setInterpolationWorldTransform(t);
    o.setFriction(c.friction());
    o.setRestitution(c.restitution());
    addToBullet(object);
}

void PhysicsWorld::applyBodySettings(PhysicsObject& object) {
    const Rigidbody& rb = *object.body;
    btRigidBody& body = *object.rigid();
    const btCollisionShape& shape = *body.getCollisionShape();
    if (object.kind == ObjectKind::Kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        body.setMassProps(rb.mass_, toBullet(localInertia(shape, rb.mass_)));
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    body.updateInertiaTensor();
    // Drag is applied by the world with its own formula.
    body.setDamping(0, 0);
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rb.useGravity_ ? toBullet(gravity_) : btVector3(0, 0, 0));
    body.setAngularFactor(rb.freezeRotation_ ? 0 : 1);
    const float inner = innerRadius(shape);
    if (rb.continuous_ && object.kind == ObjectKind::Dynamic && inner > 0) {
        // Sweep only when a step moves the body by more than half its size, with a sphere a
        // little smaller than the body so that resting contacts do not stop the sweep.
        body.setCcdMotionThreshold(inner * 0.5f);
        body.setCcdSweptSphereRadius(inner * 0.9f);
    } else {
        body.setCcdMotionThreshold(0);
    }
    if (!object.colliders.empty()) {
        body.setFriction(object.colliders[0]->friction());
        body.setRestitution(object.colliders[0]->restitution());
    }
}

}  // namespace engine
