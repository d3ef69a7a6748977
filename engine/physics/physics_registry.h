#pragma once
// Registers the physics components with a component registry, so that templates create them:
//   "Rigidbody"        mass, drag, angularDrag, useGravity, isKinematic, maxAngularVelocity,
//                      continuous, freezeRotation
//   "BoxCollider"      size, center, isTrigger, friction, restitution
//   "SphereCollider"   radius, center, ...
//   "CapsuleCollider"  radius, height, direction (0 = x, 1 = y, 2 = z), center, ...
//   "CylinderCollider" radius, height, direction, center, ...
//   "MeshCollider"     vertices (list of 3-vectors), indices (list of ints, three per triangle), ...
namespace engine {

class ComponentRegistry;

void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
