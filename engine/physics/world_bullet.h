#pragma once
// The Bullet objects behind a PhysicsWorld (shared by the world's source files).
#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_object.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Pairs form by collision groups, and never between two parts of the same body.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* a = objectOf(p0);
        const auto* b = objectOf(p1);
        return !(a && b && a->body && a->body == b->body);
    }

private:
    static const PhysicsObject* objectOf(btBroadphaseProxy* proxy) {
        return static_cast<const PhysicsObject*>(
            static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    }
};

// Bullet's default pools hold 4096 contact manifolds and pair algorithms (3.6 MB) up front; a
// course has the ball and a few loose props in contact at once, and a full pool only falls back
// to the heap.
inline btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration{poolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
};

}  // namespace engine
