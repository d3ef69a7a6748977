/*
 * Binds property names to setters of the rigidbody and collider types, so that component data can
 * be applied by name. Nearly all of them go through a lambda that calls the public setter, so
 * whatever the setter does beyond storing, such as clamping or telling the world, still happens;
 * mesh vertices and indices are bound as members instead. Properties common to the colliders are
 * added by one template, after which each type chains its own.
 */
#include "engine/physics/physics_registry.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/registry.h"

namespace engine {
namespace {

// Returns what the last setter call yields, so the caller can go on chaining setters of the
// concrete type. The `template` keyword is required because the builder's type depends on T;
// without it the `<` would parse as a comparison.
template <class T>
ComponentTypeBuilder<T>& colliderFields(ComponentTypeBuilder<T>& type) {
    return type.template setter<Vec3>("center", [](T& c, Vec3 v) { c.setCenter(v); })
        .template setter<bool>("isTrigger", [](T& c, bool v) { c.setIsTrigger(v); })
        .template setter<float>("friction", [](T& c, float v) { c.setFriction(v); })
        .template setter<float>("restitution", [](T& c, float v) { c.setRestitution(v); });
}

// Clamping before the cast keeps the result a real enumerator: -1 becomes X and 7 becomes Z. The
// shape code uses the value as an index into a Vec3, so it must stay within 0 to 2.
ColliderAxis axis(int direction) {
    return static_cast<ColliderAxis>(std::clamp(direction, 0, 2));
}

}  // namespace

void registerPhysicsComponents(ComponentRegistry& registry) {
    registry.add<Rigidbody>("Rigidbody")
        .setter<float>("mass", [](Rigidbody& c, float v) { c.setMass(v); })
        .setter<float>("drag", [](Rigidbody& c, float v) { c.setDrag(v); })
        .setter<float>("angularDrag", [](Rigidbody& c, float v) { c.setAngularDrag(v); })
        .setter<bool>("useGravity", [](Rigidbody& c, bool v) { c.setUseGravity(v); })
        .setter<bool>("isKinematic", [](Rigidbody& c, bool v) { c.setIsKinematic(v); })
        .setter<float>("maxAngularVelocity", [](Rigidbody& c, float v) { c.setMaxAngularVelocity(v); })
        .setter<bool>("continuous", [](Rigidbody& c, bool v) { c.setContinuous(v); })
        .setter<bool>("freezeRotation", [](Rigidbody& c, bool v) { c.setFreezeRotation(v); });

    auto box = registry.add<BoxCollider>("BoxCollider");
    colliderFields(box).setter<Vec3>("size", [](BoxCollider& c, Vec3 v) { c.setSize(v); });

    auto sphere = registry.add<SphereCollider>("SphereCollider");
    colliderFields(sphere).setter<float>("radius", [](SphereCollider& c, float v) { c.setRadius(v); });

    auto capsule = registry.add<CapsuleCollider>("CapsuleCollider");
    colliderFields(capsule)
        .setter<float>("radius", [](CapsuleCollider& c, float v) { c.setRadius(v); })
        .setter<float>("height", [](CapsuleCollider& c, float v) { c.setHeight(v); })
        .setter<int>("direction", [](CapsuleCollider& c, int v) { c.setDirection(axis(v)); });

    auto cylinder = registry.add<CylinderCollider>("CylinderCollider");
    colliderFields(cylinder)
        .setter<float>("radius", [](CylinderCollider& c, float v) { c.setRadius(v); })
        .setter<float>("height", [](CylinderCollider& c, float v) { c.setHeight(v); })
        .setter<int>("direction", [](CylinderCollider& c, int v) { c.setDirection(axis(v)); });

    auto mesh = registry.add<MeshCollider>("MeshCollider");
    colliderFields(mesh)
        .field("vertices", &MeshCollider::vertices_)
        .field("indices", &MeshCollider::indices_);
}

}  // namespace engine
