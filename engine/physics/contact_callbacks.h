#pragma once
// Bullet's per-contact hooks, installed once for the process (Bullet keeps them as globals):
// - materials: friction and restitution are the averages of the two colliders' values;
// - identity: each new contact point records which collider of a compound it touched;
// - smooth rolling: a sphere touching a box or mesh triangle near an edge gets the face's own
//   normal, so it rolls over seams between adjacent boxes and mesh triangles without hopping.
namespace engine {

void installContactCallbacks();

}  // namespace engine
