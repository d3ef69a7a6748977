#pragma once
// Primitive meshes, centred on the origin, with smooth normals on curved surfaces, hard edges
// where faces meet at an angle, and 0..1 texture coordinates per face or round the axis.
#include "engine/render/mesh_data.h"

namespace engine {

// Box with one 0..1 texture square per face.
MeshData makeCube(Vec3 size = vec3::one);
// UV sphere: `segments` round the Y axis, `rings` from pole to pole.
MeshData makeSphere(float radius = 0.5f, int segments = 32, int rings = 16);
// Upright cylinder with flat caps.
MeshData makeCylinder(float radius = 0.5f, float height = 2.0f, int segments = 32);
// Upright capsule; `height` is the whole length, tip to tip (at least 2 * radius).
MeshData makeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 32, int rings = 8);
// Grid in the XZ plane facing +Y.
MeshData makePlane(Vec2 size = {10, 10}, int subdivisions = 1);
// Ring round the Y axis: `majorRadius` to the tube's centre line, `minorRadius` of the tube.
MeshData makeTorus(float majorRadius = 0.5f, float minorRadius = 0.15f, int segments = 32, int sides = 16);
// Solid U-shaped trough running along Z, open upward: inner surface of `radius`, walls of
// `thickness`, rims at y = 0.
MeshData makeHalfPipe(float radius = 1.0f, float thickness = 0.1f, float length = 2.0f, int segments = 24);

}  // namespace engine
