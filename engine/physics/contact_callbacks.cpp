#include "engine/physics/contact_callbacks.h"

#include <cmath>
#include <optional>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/collider.h"

namespace engine {
namespace {

// Edge contacts whose normal leans more than this from the face's are real edges and corners. At
// a seam the lean stays below about 15 degrees (the contact appears within the breaking distance
// of the next box's edge), while a ball hitting a box corner is left alone.
const float kMaxCorrectionCos = std::cos(20.0f * 3.14159265f / 180.0f);
const float kAlreadyFaceCos = 0.99999f;

// The collider a wrapper belongs to: compound children and mesh triangles sit below the shape
// that carries it.
const btCollisionShape* colliderShape(const btCollisionObjectWrapper* w) {
    for (; w; w = w->m_parent)
        if (w->getCollisionShape()->getUserPointer()) return w->getCollisionShape();
    return nullptr;
}

// The normal of the box face or triangle under a contact, pointing toward `out`.
std::optional<btVector3> faceNormal(const btCollisionObjectWrapper& surface, const btVector3& out) {
    const btMatrix3x3& basis = surface.getWorldTransform().getBasis();
    const btCollisionShape* shape = surface.getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const btVector3 local = basis.transpose() * out;
        const int axis = local.absolute().maxAxis();
        btVector3 n(0, 0, 0);
        n[axis] = local[axis] < 0 ? -1 : 1;
        return basis * n;
    }
    if (shape->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        const auto* t = static_cast<const btTriangleShape*>(shape);
        btVector3 n = (t->m_vertices1[1] - t->m_vertices1[0]).cross(t->m_vertices1[2] - t->m_vertices1[0]);
        if (n.length2() < 1e-12f) return std::nullopt;
        n = basis * n.normalized();
        return n.dot(out) < 0 ? -n : n;
    }
    return std::nullopt;
}

// Gives a sphere's contact the touched face's normal and the distance to the face's plane. At a
// seam every contact under the ball then agrees with the face it rolls on; a ball leaving a real
// edge still tips over it, as the lean soon passes the limit.
void smoothSphereContact(btManifoldPoint& cp, const btCollisionObjectWrapper* a,
                         const btCollisionObjectWrapper* b) {
    const bool sphereIsA = a->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    const bool sphereIsB = b->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    if (sphereIsA == sphereIsB) return;
    const btCollisionObjectWrapper& sphere = sphereIsA ? *a : *b;
    const btCollisionObjectWrapper& surface = sphereIsA ? *b : *a;
    // The manifold normal points from B toward A.
    const btVector3 out = sphereIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    const auto face = faceNormal(surface, out);
    if (!face) return;
    const float lean = face->dot(out);
    if (lean < kMaxCorrectionCos || lean > kAlreadyFaceCos) return;

    const float radius = static_cast<const btSphereShape*>(sphere.getCollisionShape())->getRadius();
    const btVector3 centre = sphere.getWorldTransform().getOrigin();
    const btVector3 touched = sphereIsA ? cp.m_positionWorldOnB : cp.m_positionWorldOnA;
    const float planeDistance = (centre - touched).dot(*face) - radius;
    cp.m_distance1 = planeDistance;
    const btVector3 onSphere = centre - *face * radius;
    const btVector3 onSurface = onSphere - *face * planeDistance;
    cp.m_normalWorldOnB = sphereIsA ? *face : -*face;
    cp.m_positionWorldOnA = sphereIsA ? onSphere : onSurface;
    cp.m_positionWorldOnB = sphereIsA ? onSurface : onSphere;
    cp.m_localPointA = a->getCollisionObject()->getWorldTransform().invXform(cp.m_positionWorldOnA);
    cp.m_localPointB = b->getCollisionObject()->getWorldTransform().invXform(cp.m_positionWorldOnB);
}

bool onContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                    const btCollisionObjectWrapper* b, int, int) {
    const btCollisionShape* shapeA = colliderShape(a);
    const btCollisionShape* shapeB = colliderShape(b);
    if (shapeA && shapeB) {
        const auto* colliderA = static_cast<const Collider*>(shapeA->getUserPointer());
        const auto* colliderB = static_cast<const Collider*>(shapeB->getUserPointer());
        cp.m_combinedFriction = (colliderA->friction() + colliderB->friction()) * 0.5f;
        cp.m_combinedRestitution = (colliderA->restitution() + colliderB->restitution()) * 0.5f;
    }
    // The collider's index within its object replaces Bullet's part and triangle numbers.
    cp.m_index0 = shapeA ? shapeA->getUserIndex() : 0;
    cp.m_index1 = shapeB ? shapeB->getUserIndex() : 0;
    smoothSphereContact(cp, a, b);
    return true;
}

btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) * 0.5f;
}

btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

}  // namespace

void installContactCallbacks() {
    gContactAddedCallback = onContactAdded;
    gCalculateCombinedFrictionCallback = averageFriction;
    gCalculateCombinedRestitutionCallback = averageRestitution;
}

}  // namespace engine
