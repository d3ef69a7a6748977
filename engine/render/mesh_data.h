#pragma once
// CPU-side mesh data: the form primitives are generated in, mesh files are stored in and meshes
// are uploaded from. Triangles wind clockwise seen from their front side, as usual in our
// left-handed world, so a face's outward normal is cross(b - a, c - a).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace engine {

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
};

struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};

    Vec3 centre() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

Bounds computeBounds(const MeshData& mesh);

// Empty text when the mesh can be drawn; otherwise what is wrong with it (array sizes that
// disagree, an index past the last vertex, a partial triangle, a non-finite value).
std::string meshProblem(const MeshData& mesh);

}  // namespace engine
