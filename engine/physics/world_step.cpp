// One step of the physics world: poses in from the nodes, drag and spin limits, poses out to the
// nodes, and the touching pairs for the callbacks.
#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_bullet.h"
#include "engine/scene/node.h"

namespace engine {
namespace {

// Solid colliders count as touching within this gap, so that a resting or rolling ball does not
// flicker between begin and end.
constexpr float kContactOffset = 0.01f;

// A part's pose relative to its moving body is recomputed from world poses every step, so it
// wobbles in the last bits; only a real change rebuilds the body's shape.
bool samePartPose(const WorldPose& a, const WorldPose& b) {
    constexpr float kTolerance = 1e-4f;
    return glm::length(a.position - b.position) < kTolerance && glm::length(a.scale - b.scale) < kTolerance &&
           std::abs(glm::dot(a.rotation, b.rotation)) > 1 - 1e-6f;
}

// Bullet measures contact points before the step moves the bodies. Where would the point be at
// the end of the step? A falling ball stopped by a contact just ahead of it touches in this step.
// Only the bodies' linear motion counts: the stale point of a rolling ball lies off its contact
// patch, where its spin would add a separating speed that the ball does not really have.
float distanceAfterStep(const btManifoldPoint& point, const btCollisionObject& a,
                        const btCollisionObject& b) {
    const auto velocityOf = [](const btCollisionObject& o) {
        const btRigidBody* body = btRigidBody::upcast(&o);
        return body ? body->getLinearVelocity() : btVector3(0, 0, 0);
    };
    const btVector3 closing = velocityOf(a) - velocityOf(b);
    return point.getDistance() + closing.dot(point.m_normalWorldOnB) * PhysicsWorld::kStep;
}

btVector3 clampedSpin(const btVector3& spin, float limit) {
    const float speed = spin.length();
    return speed > limit && speed > 0 ? spin * (limit / speed) : spin;
}

}  // namespace

bool PhysicsWorld::bodyShapeOutdated(const PhysicsObject& object, const WorldPose& now) const {
    if (now.scale != object.pose.scale) return true;
    for (size_t i = 0; i < object.colliders.size(); ++i) {
        const Node& part = object.colliders[i]->node();
        if (&part != object.node && !samePartPose(now.relative(worldPose(part)), object.childPoses[i]))
            return true;
    }
    return false;
}

void PhysicsWorld::synchronise(PhysicsObject& object) {
    const WorldPose now = worldPose(*object.node);
    btCollisionObject& o = *object.object;
    if (object.isBody()) {
        if (bodyShapeOutdated(object, now)) rebuildBody(object);
        // A pose other than the one physics wrote: game code moved the node, so the body jumps
        // there. A dynamic body keeps its velocity; a kinematic one gets the velocity of the move.
        if (!now.samePlacement(object.pose)) {
            const btTransform t = toTransform(now);
            o.setWorldTransform(t);
            if (object.kind == ObjectKind::Dynamic) o.setInterpolationWorldTransform(t);
        }
        object.pose = now;
        if (object.followsNode()) object.remember(o.getWorldTransform());
        return;
    }
    const bool resized = now.scale != object.pose.scale;
    if (!resized && now.samePlacement(object.pose)) {
        if (object.moving) object.remember(o.getWorldTransform());
        return;
    }
    object.pose = now;
    if (resized) {
        rebuildSingle(object);
        return;
    }
    const btTransform t = toTransform(now, object.colliders[0]->center() * now.scale);
    if (object.kind == ObjectKind::Static) {
        // A collider that moves without a body becomes kinematic: Bullet derives its velocity
        // from the last two poses, and friction carries what rests on it.
        if (!object.moving) {
            object.moving = true;
            o.setCollisionFlags(o.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            o.forceActivationState(DISABLE_DEACTIVATION);
            object.remember(o.getWorldTransform());
        }
        o.setWorldTransform(t);
        object.remember(t);
        return;
    }
    o.setWorldTransform(t);
    o.setInterpolationWorldTransform(t);
    bullet_->world.updateSingleAabb(&o);
}

// Bullet has just derived the velocities of kinematic objects from their last step; friction and
// pushes use the average over the last few steps instead (see PhysicsObject::recent).
void PhysicsWorld::kinematicTick(btDynamicsWorld* world, btScalar) {
    auto& self = *static_cast<PhysicsWorld*>(world->getWorldUserInfo());
    for (auto& object : self.objects_) {
        if (!object->followsNode()) continue;
        btVector3 linear, angular;
        object->averageMotion(kStep, linear, angular);
        btRigidBody& body = *object->rigid();
        body.setLinearVelocity(linear);
        body.setAngularVelocity(angular);
    }
}

void PhysicsWorld::beforeStep() {
    for (auto& object : objects_) {
        if (object->kind != ObjectKind::Dynamic) continue;
        Rigidbody& rb = *object->body;
        btRigidBody& body = *object->rigid();
        const btVector3 velocity = body.getLinearVelocity() / (1 + rb.drag_ * kStep);
        btVector3 spin = body.getAngularVelocity();
        if (!rb.freezeRotation_)
            spin +=
                (body.getInvInertiaTensorWorld() * toBullet(rb.torque_) + toBullet(rb.angularAcceleration_)) *
                kStep;
        rb.torque_ = rb.angularAcceleration_ = Vec3(0);
        spin = clampedSpin(spin / (1 + rb.angularDrag_ * kStep), rb.maxAngularVelocity_);
        body.setLinearVelocity(velocity);
        body.setAngularVelocity(spin);
        object->velocityBeforeStep = fromBullet(velocity);
    }
}

// Bullet keeps a pair's contact points from step to step and drops only those that drift apart
// sideways or separate along their normal. A point carried the other way, as when a ball is put
// somewhere else, reads as ever deeper: a ball moved away from a trigger would still seem inside
// it until the broadphase gets round to dropping the pair. Nothing is solved for trigger pairs,
// so they need no history: each step starts them empty and their overlaps are that step's own.
void PhysicsWorld::forgetTriggerPoints() {
    btDispatcher& dispatcher = bullet_->dispatcher;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        const auto* a = static_cast<const PhysicsObject*>(manifold.getBody0()->getUserPointer());
        const auto* b = static_cast<const PhysicsObject*>(manifold.getBody1()->getUserPointer());
        if ((a && a->isTrigger()) || (b && b->isTrigger())) manifold.clearManifold();
    }
}

void PhysicsWorld::afterStep() {
    for (auto& object : objects_) {
        if (object->kind != ObjectKind::Dynamic) continue;
        btRigidBody& body = *object->rigid();
        body.setAngularVelocity(clampedSpin(body.getAngularVelocity(), object->body->maxAngularVelocity_));
        const btTransform& t = body.getWorldTransform();
        Node& node = *object->node;
        node.setPosition(fromBullet(t.getOrigin()));
        node.setRotation(fromBullet(t.getRotation()));
        object->pose = worldPose(node);
    }
}

std::vector<PairTouch> PhysicsWorld::touches() const {
    std::vector<PairTouch> out;
    btDispatcher& dispatcher = bullet_->dispatcher;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        const auto* a = static_cast<const PhysicsObject*>(manifold.getBody0()->getUserPointer());
        const auto* b = static_cast<const PhysicsObject*>(manifold.getBody1()->getUserPointer());
        if (!a || !b || a->colliders.empty() || b->colliders.empty()) continue;
        const bool trigger = a->isTrigger() || b->isTrigger();
        // Triggers need a real overlap; solid pairs a touch within the contact offset.
        const float reach = trigger ? 0 : kContactOffset;
        const auto part = [](const PhysicsObject& o, int index) {
            return o.colliders[index >= 0 && index < static_cast<int>(o.colliders.size()) ? index : 0];
        };
        for (int p = 0; p < manifold.getNumContacts(); ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            if (distanceAfterStep(point, *manifold.getBody0(), *manifold.getBody1()) >= reach) continue;
            PairTouch t{part(*a, point.m_index0),
                        part(*b, point.m_index1),
                        trigger,
                        fromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
                        fromBullet(point.m_normalWorldOnB),
                        a->velocity(),
                        b->velocity()};
            if (t.a->serial_ > t.b->serial_) {
                std::swap(t.a, t.b);
                std::swap(t.velocityA, t.velocityB);
                t.normal = -t.normal;
            }
            out.push_back(t);
        }
    }
    return out;
}

}  // namespace engine
