/*
 * Passes a collider's changes on to the physics world that holds it. Enabling attaches it, and
 * disabling or destruction detaches it. In between, world_ acts as the switch: while it is null,
 * changing the trigger flag or the shape only stores the value.
 */
#include "engine/physics/collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_object.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->detach(*this);
}

void Collider::setIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    if (world_) world_->triggerChanged(*this);
}

void Collider::setCenter(Vec3 center) {
    center_ = center;
    shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    return object_ ? object_->body : nullptr;
}

Vec3 Collider::worldCenter() const {
    return node().transformPoint(center_);
}

void Collider::onEnable() {
    // In a scene without a PhysicsWorld service the collider simply stays unattached and world_
    // remains null.
    if (auto* world = scene().service<PhysicsWorld>()) world->attach(*this);
}

void Collider::onDisable() {
    if (world_) world_->detach(*this);
}

void Collider::shapeChanged() {
    if (world_) world_->shapeChanged(*this);
}

}  // namespace engine
