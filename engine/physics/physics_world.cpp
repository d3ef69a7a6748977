/*
 * Keeps Bullet collision objects in line with the scene's colliders and rigidbodies, steps them
 * and answers raycasts. A solid collider at or below an attached body becomes part of that body's
 * object; a trigger, or a collider without a body, gets an object of its own. Colliders that
 * cannot join a body at once wait in pending_ until the next step or raycast places them.
 * Components and objects point at each other with raw pointers (world_, object_, body_), so code
 * that drops an object must also clear the pointers to it.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_callbacks.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_bullet.h"
#include "engine/physics/world_pose.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine {

PhysicsWorld::PhysicsWorld()
    : bullet_(std::make_unique<Bullet>()), contacts_(std::make_unique<ContactTracker>()) {
    installContactCallbacks();
    bullet_->world.setGravity(toBullet(gravity_));
    bullet_->world.getPairCache()->setOverlapFilterCallback(&bullet_->filter);
    // Static objects keep their bounds; the world updates those of objects it moves itself.
    bullet_->world.setForceUpdateAllAabbs(false);
    // The final true makes this a pre-tick callback, which Bullet runs before a substep instead of
    // after it.
    bullet_->world.setInternalTickCallback(&PhysicsWorld::kinematicTick, this, true);
}

PhysicsWorld::~PhysicsWorld() {
    releaseAll();
}

void PhysicsWorld::shutdown(Scene&) {
    releaseAll();
}

// Components may outlive the world, so their back pointers are cleared; otherwise a later
// ~Rigidbody would call detach on a destroyed world. Objects leave Bullet while they still exist.
// The second call, from the destructor after shutdown, finds the lists empty.
void PhysicsWorld::releaseAll() {
    for (auto& o : objects_) {
        removeFromBullet(*o);
        if (o->isBody()) {
            o->body->world_ = nullptr;
            o->body->object_ = nullptr;
            o->body->body_ = nullptr;
        }
    }
    for (Collider* c : colliders_) {
        c->world_ = nullptr;
        c->object_ = nullptr;
        c->pending_ = false;
    }
    objects_.clear();
    // Shapes go only after the objects, because a Bullet object refers to its shape by raw
    // pointer.
    for (Collider* c : colliders_) c->builtShape_.reset();
    colliders_.clear();
    pending_.clear();
    contacts_->clear();
}

void PhysicsWorld::setGravity(Vec3 gravity) {
    gravity_ = gravity;
    bullet_->world.setGravity(toBullet(gravity));
    // Bullet stores gravity per body as well as on the world, so the settings of existing bodies
    // are applied again.
    for (auto& o : objects_)
        if (o->isBody()) applyBodySettings(*o);
}

// --- the step -------------------------------------------------------------------------------

void PhysicsWorld::physicsStep(Scene& scene) {
    // The walk over the whole tree is needed once; later arrivals attach themselves when enabled.
    if (!joined_) {
        joined_ = true;
        joinRunningComponents(scene.root());
    }
    // Waiting colliders are placed first so that the loop below covers their objects too. Contacts
    // are updated last, from the state the step has produced.
    placePending();
    for (size_t i = 0; i < objects_.size(); ++i) synchronise(*objects_[i]);
    beforeStep();
    forgetTriggerPoints();
    // The elapsed time equals the fixed substep and at most one substep is allowed, so a call runs
    // one full tick and leaves no remainder for Bullet to carry over.
    bullet_->world.stepSimulation(kStep, 1, kStep);
    afterStep();
    contacts_->update(touches());
}

// Visits a node before its children, so a body is attached before the solid colliders below it,
// which then join it directly. A collider listed before the body on the same node waits in
// pending_ until attach(Rigidbody&) takes it over. An inactive node cuts off its whole subtree,
// and the world_ tests skip components that have already attached themselves.
void PhysicsWorld::joinRunningComponents(Node& node) {
    if (!node.activeInHierarchy()) return;
    for (size_t i = 0; i < node.components().size(); ++i) {
        Component* component = node.components()[i].get();
        if (!component->isActiveAndEnabled()) continue;
        if (auto* body = dynamic_cast<Rigidbody*>(component); body && !body->world_) attach(*body);
        if (auto* collider = dynamic_cast<Collider*>(component); collider && !collider->world_)
            attach(*collider);
    }
    for (size_t i = 0; i < node.childCount(); ++i) joinRunningComponents(*node.child(i));
}

// --- raycasts -------------------------------------------------------------------------------

namespace {

class ClosestHit : public btCollisionWorld::ClosestRayResultCallback {
public:
    ClosestHit(const btVector3& from, const btVector3& to, bool triggers)
        : ClosestRayResultCallback(from, to), triggers_(triggers) {}

    // Drops objects without contact response, the flag place() gives to triggers, before their
    // shapes are tested. A trigger in front therefore cannot hide the wall behind it.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!triggers_ && !object->hasContactResponse()) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
        // For a compound the "triangle" is the child hit.
        child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        // Bullet reports a hit only if it is no farther than the closest so far, so overwriting
        // child keeps it paired with the hit that is finally returned.
        return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
    }

    int child = -1;

private:
    bool triggers_;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                bool includeTriggers) {
    const Vec3 dir = normalized(direction);
    // Written as a negated comparison so that a NaN distance is rejected along with zero and
    // negative ones.
    if (dir == Vec3(0) || !(maxDistance > 0)) return std::nullopt;
    placePending();
    // The default maxDistance is infinite, and the cap keeps the end point finite. The hit
    // fraction is relative to this capped length: fraction 0.25 of a 40-unit ray gives distance
    // 10.
    const float reach = std::min(maxDistance, 1e6f);
    const btVector3 from = toBullet(origin);
    const btVector3 to = toBullet(origin + dir * reach);
    ClosestHit hit(from, to, includeTriggers);
    bullet_->world.rayTest(from, to, hit);
    if (!hit.hasHit()) return std::nullopt;
    const auto* object = static_cast<const PhysicsObject*>(hit.m_collisionObject->getUserPointer());
    if (!object || object->colliders.empty()) return std::nullopt;
    // The child index is used only if the object has several colliders, and it relies on compound
    // children having the same order as `colliders`. A lone mesh may report a triangle number such
    // as 57, which is no collider index, so a single collider is taken as entry 0.
    const bool byChild = object->colliders.size() > 1 && hit.child >= 0 &&
                         hit.child < static_cast<int>(object->colliders.size());
    Collider* collider = object->colliders[byChild ? static_cast<size_t>(hit.child) : 0];
    return RaycastHit{&collider->node(), collider, fromBullet(hit.m_hitPointWorld),
                      normalized(fromBullet(hit.m_hitNormalWorld)), hit.m_closestHitFraction * reach};
}

// --- components joining and leaving ---------------------------------------------------------

Rigidbody* PhysicsWorld::ownerOf(const Collider& collider) const {
    // The search starts at the collider's own node, so the nearest attached body wins. Bodies
    // without object_ are passed over, which detach(Rigidbody&) relies on when it queues its
    // former parts again.
    for (const Node* n = &collider.node(); n; n = n->parent()) {
        auto* body = n->getComponent<Rigidbody>();
        if (body && body->world_ == this && body->object_) return body;
    }
    return nullptr;
}

void PhysicsWorld::attach(Collider& collider) {
    collider.world_ = this;
    // Each attach takes a new serial, so a collider that leaves and returns is not mistaken for
    // its earlier stay in the contact records.
    collider.serial_ = nextSerial_++;
    colliders_.push_back(&collider);
    queue(collider);
}

// Solid parts of a body join it at once (so its mass and inertia are right before the next
// force); everything else waits for the step, when its node has its final pose for the frame.
void PhysicsWorld::queue(Collider& collider) {
    if (!collider.isTrigger() && ownerOf(collider)) {
        place(collider);
        return;
    }
    // Flag and list entry are set together: unplace reads the flag to decide whether there is an
    // entry to erase.
    collider.pending_ = true;
    pending_.push_back(&collider);
}

// Afterwards neither colliders_, pending_ nor a PhysicsObject points at the collider.
void PhysicsWorld::detach(Collider& collider) {
    contacts_->forget(collider.serial_);
    unplace(collider);
    std::erase(colliders_, &collider);
    collider.world_ = nullptr;
}

void PhysicsWorld::attach(Rigidbody& rb) {
    rb.world_ = this;
    auto owned = std::make_unique<PhysicsObject>();
    owned->kind = rb.isKinematic_ ? ObjectKind::Kinematic : ObjectKind::Dynamic;
    owned->node = &rb.node();
    owned->body = &rb;
    owned->pose = worldPose(rb.node());
    // Starts without motion state or shape; the parts are collected below, so that rebuildBody
    // runs once for all of them.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, nullptr);
    info.m_startWorldTransform = toTransform(owned->pose);
    owned->object = std::make_unique<btRigidBody>(info);
    PhysicsObject& object = addObject(std::move(owned));
    rb.object_ = &object;
    rb.body_ = object.rigid();
    // Resumes with the velocity stored while outside the world. Kinematic bodies have none, since
    // setIsKinematic zeroes it.
    if (!rb.isKinematic_) {
        rb.body_->setLinearVelocity(toBullet(rb.velocity_));
        rb.body_->setAngularVelocity(toBullet(rb.angularVelocity_));
    }
    // Colliders of the subtree already in the world now belong to this body.
    for (Collider* c : colliders_) {
        // rb.object_ is set by now, so ownerOf can return this body. Colliders that were static or
        // belonged to a body further up move over; those with a nearer body of their own stay
        // where they are.
        if (c->object_ == &object || ownerOf(*c) != &rb) continue;
        unplace(*c);
        // Triggers wait for place(), which gives them their own object tied to the body. Solid
        // parts are linked here directly, as place() would rebuild the body once per collider.
        if (c->isTrigger()) {
            c->pending_ = true;
            pending_.push_back(c);
        } else {
            c->object_ = &object;
            object.colliders.push_back(c);
        }
    }
    rebuildBody(object);
}

void PhysicsWorld::detach(Rigidbody& rb) {
    PhysicsObject* object = rb.object_;
    if (object) {
        // Read back before the Bullet body goes, so that velocity() still answers and a later
        // attach can resume.
        if (!rb.isKinematic_) {
            rb.velocity_ = fromBullet(rb.body_->getLinearVelocity());
            rb.angularVelocity_ = fromBullet(rb.body_->getAngularVelocity());
        }
        // Copied because the loops below need the list after its object has been removed. Triggers
        // are gathered before being unplaced, since unplacing removes entries from objects_ during
        // what would be the iteration.
        const std::vector<Collider*> parts = object->colliders;
        std::vector<Collider*> triggers;
        for (const auto& o : objects_)
            if (o->kind == ObjectKind::BodyTrigger && o->body == &rb) triggers.push_back(o->colliders[0]);
        // Must precede the calls to queue: ownerOf would otherwise find this body and put the
        // parts back into it.
        rb.object_ = nullptr;
        rb.body_ = nullptr;
        for (Collider* c : parts) c->object_ = nullptr;
        removeObject(*object);
        // The parts become static, or join a body further up.
        for (Collider* c : parts) {
            c->builtShape_.reset();
            queue(*c);
        }
        for (Collider* c : triggers) {
            unplace(*c);
            queue(*c);
        }
    }
    rb.world_ = nullptr;
}

void PhysicsWorld::shapeChanged(Collider& collider) {
    // A collider that is still waiting has no object; its shape is built when it is placed.
    if (!collider.object_) return;
    if (collider.object_->isBody())
        rebuildBody(*collider.object_);
    else
        rebuildSingle(*collider.object_);
}

// Being a trigger decides which kind of object holds the collider, so it leaves and is queued
// afresh. unplace goes by the object it is in, not by isTrigger().
void PhysicsWorld::triggerChanged(Collider& collider) {
    contacts_->forget(collider.serial_);
    unplace(collider);
    queue(collider);
}

void PhysicsWorld::bodyChanged(Rigidbody& rb) {
    if (rb.object_) applyBodySettings(*rb.object_);
}

void PhysicsWorld::modeChanged(Rigidbody& rb) {
    if (!rb.object_) return;
    PhysicsObject& object = *rb.object_;
    // Bullet sorts bodies into moving and still when they are added: leave and come back.
    removeFromBullet(object);
    // Changed between leaving and returning, so removal sees the old kind and adding sees the new
    // one.
    object.kind = rb.isKinematic_ ? ObjectKind::Kinematic : ObjectKind::Dynamic;
    applyBodySettings(object);
    addToBullet(object);
}

// --- placement ------------------------------------------------------------------------------

void PhysicsWorld::placePending() {
    // Taking the list away first means a collider queued during placement lands in the fresh list
    // and does not disturb this loop.
    auto waiting = std::move(pending_);
    pending_.clear();
    for (Collider* c : waiting)
        if (c->pending_ && c->world_ == this) place(*c);
}

// Looks the owner up again, because the collider may have waited while bodies came or went. A
// solid collider with an owner joins that body; a trigger gets its own object, with the owner
// recorded if there is one; the rest become static.
void PhysicsWorld::place(Collider& collider) {
    collider.pending_ = false;
    Rigidbody* owner = ownerOf(collider);
    if (!collider.isTrigger() && owner) {
        PhysicsObject& body = *owner->object_;
        collider.object_ = &body;
        body.colliders.push_back(&collider);
        rebuildBody(body);
        return;
    }
    auto owned = std::make_unique<PhysicsObject>();
    owned->node = &collider.node();
    owned->colliders = {&collider};
    owned->pose = worldPose(collider.node());
    if (collider.isTrigger()) {
        owned->kind = owner ? ObjectKind::BodyTrigger : ObjectKind::Trigger;
        owned->body = owner;
        owned->object = std::make_unique<btCollisionObject>();
        // With this flag Bullet still detects overlaps but does not push the objects apart.
        owned->object->setCollisionFlags(owned->object->getCollisionFlags() |
                                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
    } else {
        owned->kind = ObjectKind::Static;
        // A mass of 0 is how Bullet marks a rigid body as immovable.
        owned->object =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, nullptr));
    }
    PhysicsObject& object = addObject(std::move(owned));
    collider.object_ = &object;
    rebuildSingle(object);
}

// Undoes queue or place, whichever happened last. A waiting collider only leaves the list; a body
// loses one part and is rebuilt; an object made for this collider alone is removed. The shape is
// released last, once the object no longer needs it.
void PhysicsWorld::unplace(Collider& collider) {
    if (collider.pending_) {
        collider.pending_ = false;
        std::erase(pending_, &collider);
        return;
    }
    PhysicsObject* object = collider.object_;
    if (!object) return;
    collider.object_ = nullptr;
    if (object->isBody()) {
        std::erase(object->colliders, &collider);
        rebuildBody(*object);
    } else {
        removeObject(*object);
    }
    collider.builtShape_.reset();
}

}  // namespace engine
