/*
 * Decides which kinds of physics object can pair and how fast each one is taken to move. Objects
 * that follow a node keep a short window of transforms, filled by remember() and read by
 * averageMotion(), while velocity() picks the source that fits the kind.
 */
#include "engine/physics/physics_object.h"

#include <algorithm>

#include <LinearMath/btTransformUtil.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {
// One bit per kind, so that masks can be combined with a bitwise or.
constexpr int kDynamic = 1, kKinematic = 2, kStatic = 4, kTrigger = 8, kBodyTrigger = 16;
constexpr int kAll = kDynamic | kKinematic | kStatic | kTrigger | kBodyTrigger;
}  // namespace

int collisionGroup(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Dynamic:
            return kDynamic;
        case ObjectKind::Kinematic:
            return kKinematic;
        case ObjectKind::Static:
            return kStatic;
        case ObjectKind::Trigger:
            return kTrigger;
        case ObjectKind::BodyTrigger:
            return kBodyTrigger;
    }
    return kStatic;
}

// Both sides must accept each other. Static (4) accepts 1 and 16, so it pairs with Dynamic, which
// accepts all. Trigger accepts 1, 2 and 16 but not 4, so it never pairs with Static.
int collisionMask(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Dynamic:
            return kAll;
        case ObjectKind::Kinematic:
            return kDynamic | kTrigger | kBodyTrigger;
        case ObjectKind::Static:
            return kDynamic | kBodyTrigger;
        case ObjectKind::Trigger:
            return kDynamic | kKinematic | kBodyTrigger;
        case ObjectKind::BodyTrigger:
            return kAll;
    }
    return 0;
}

void PhysicsObject::remember(const btTransform& t) {
    if (recentCount < static_cast<int>(recent.size())) {
        recent[static_cast<size_t>(recentCount++)] = t;
        return;
    }
    // Once full, the oldest transform moves to the end and is overwritten, which keeps recent[0]
    // the oldest, as averageMotion() expects.
    std::rotate(recent.begin(), recent.begin() + 1, recent.end());
    recent.back() = t;
}

void PhysicsObject::averageMotion(float step, btVector3& linear, btVector3& angular) const {
    linear = angular = btVector3(0, 0, 0);
    if (recentCount < 2) return;
    const auto& oldest = recent[0];
    const auto& newest = recent[static_cast<size_t>(recentCount - 1)];
    // n transforms span n - 1 steps: a full window of 6 at a step of 0.02 s is averaged over 0.1
    // s. With fewer than two there is no motion to measure and both results stay zero.
    btTransformUtil::calculateVelocity(oldest, newest, step * static_cast<float>(recentCount - 1), linear,
                                       angular);
}

Vec3 PhysicsObject::velocity() const {
    switch (kind) {
        case ObjectKind::Dynamic:
            return velocityBeforeStep;
        case ObjectKind::Kinematic:
            return fromBullet(rigid()->getLinearVelocity());
        case ObjectKind::Static:
            // A static object that has never moved reports zero without asking Bullet.
            return moving ? fromBullet(rigid()->getLinearVelocity()) : Vec3(0);
        case ObjectKind::Trigger:
            return Vec3(0);
        case ObjectKind::BodyTrigger:
            // A trigger in a body's subtree has no motion of its own to report and uses the body's
            // velocity.
            return body ? body->velocity() : Vec3(0);
    }
    return Vec3(0);
}

}  // namespace engine
