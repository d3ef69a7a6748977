/*
 * Stores a body's settings and velocities and forwards changes to the physics world and its Bullet
 * body. While attached, body_ is set and Bullet holds the current velocity; otherwise velocity_
 * and angularVelocity_ do. Mass, gravity use, continuous mode and frozen rotation are announced
 * through bodyChanged, whereas drags and the spin limit are only stored. Forces and torques given
 * to a detached or kinematic body are dropped, not saved for later.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/base/log.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {
constexpr float kMinimumMass = 1e-4f;
}

// Without this the world would keep a pointer to a destroyed component. detach clears world_, so
// after onDisable nothing happens here.
Rigidbody::~Rigidbody() {
    if (world_) world_->detach(*this);
}

void Rigidbody::onEnable() {
    // If the scene has no physics world yet, nothing is attached; the world collects running
    // bodies on its first step.
    if (auto* world = scene().service<PhysicsWorld>()) world->attach(*this);
}

void Rigidbody::onDisable() {
    if (world_) world_->detach(*this);
}

void Rigidbody::setMass(float mass) {
    // The negated test also catches NaN, which fails every comparison. Masses of 0 or -3 both
    // become 0.0001.
    if (!(mass >= kMinimumMass)) {
        log::error("Rigidbody on " + node().name() + ": mass " + std::to_string(mass) +
                   " is not positive; using " + std::to_string(kMinimumMass));
        mass = kMinimumMass;
    }
    mass_ = mass;
    if (world_) world_->bodyChanged(*this);
}

void Rigidbody::setDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    if (world_) world_->bodyChanged(*this);
}

void Rigidbody::setIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    // Torques waiting for the next step are cleared too, so none given before the switch acts
    // after it.
    velocity_ = angularVelocity_ = torque_ = angularAcceleration_ = Vec3(0);
    if (body_) {
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        body_->clearForces();
    }
    // Comes after the body has been stopped, since modeChanged takes it out of Bullet and adds it
    // again in its new role.
    if (world_) world_->modeChanged(*this);
}

void Rigidbody::setMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity_ = std::max(radiansPerSecond, 0.0f);
}

void Rigidbody::setContinuous(bool on) {
    continuous_ = on;
    if (world_) world_->bodyChanged(*this);
}

void Rigidbody::setFreezeRotation(bool on) {
    freezeRotation_ = on;
    if (world_) world_->bodyChanged(*this);
}

Vec3 Rigidbody::velocity() const {
    return body_ ? fromBullet(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vec3 velocity) {
    if (isKinematic_) return;
    velocity_ = velocity;
    if (body_) body_->setLinearVelocity(toBullet(velocity));
}

Vec3 Rigidbody::angularVelocity() const {
    return body_ ? fromBullet(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 radiansPerSecond) {
    if (isKinematic_) return;
    angularVelocity_ = radiansPerSecond;
    if (body_) body_->setAngularVelocity(toBullet(radiansPerSecond));
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (!simulated()) return;
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(toBullet(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so multiplying first cancels it: an acceleration
            // of 3 on mass 2 is applied as force 6 and still yields 3.
            body_->applyCentralForce(toBullet(force * mass_));
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(toBullet(force));
            break;
        case ForceMode::VelocityChange:
            body_->setLinearVelocity(body_->getLinearVelocity() + toBullet(force));
            break;
    }
}

void Rigidbody::addRelativeForce(Vec3 force, ForceMode mode) {
    // Turns the local vector into world axes: on a node rotated 90 degrees about Y, local +Z
    // pushes along world +X.
    addForce(node().rotation() * force, mode);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (!simulated()) return;
    switch (mode) {
        case ForceMode::Force:
            // The continuous modes only add up here, so several calls before one step combine. The
            // other two change the spin immediately.
            torque_ += torque;
            break;
        case ForceMode::Acceleration:
            angularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(toBullet(torque));
            break;
        case ForceMode::VelocityChange:
            // Added straight to the spin, so inertia plays no part, unlike the impulse above.
            body_->setAngularVelocity(body_->getAngularVelocity() + toBullet(torque));
            break;
    }
}

void Rigidbody::addRelativeTorque(Vec3 torque, ForceMode mode) {
    addTorque(node().rotation() * torque, mode);
}

}  // namespace engine
