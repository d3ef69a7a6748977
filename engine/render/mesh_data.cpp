/*
 * Measures a mesh's axis-aligned box and checks that its arrays fit together before the mesh is
 * stored or accepted. meshProblem reports the first fault it meets as text, and a mesh without
 * vertices or indices passes.
 */
#include "engine/render/mesh_data.h"

#include <cmath>
#include <string>

namespace engine {

Bounds computeBounds(const MeshData& mesh) {
    if (mesh.positions.empty()) return {};
    // Starting from the first vertex instead of zero keeps the origin out of the box of a mesh
    // that lies away from it.
    Bounds bounds{mesh.positions.front(), mesh.positions.front()};
    for (const Vec3& p : mesh.positions) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
    return bounds;
}

namespace {
bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

std::string meshProblem(const MeshData& mesh) {
    const std::size_t n = mesh.positions.size();
    if (mesh.normals.size() != n || mesh.uvs.size() != n)
        return "normals or uvs do not match the " + std::to_string(n) + " positions";
    if (mesh.indices.size() % 3 != 0) return "index count is not a multiple of 3";
    for (std::uint32_t index : mesh.indices)
        if (index >= n) return "index " + std::to_string(index) + " is past the last vertex";
    // The size check above lets one index reach into all three arrays.
    for (std::size_t i = 0; i < n; ++i)
        if (!finite(mesh.positions[i]) || !finite(mesh.normals[i]) || !finite(mesh.uvs[i]))
            return "vertex " + std::to_string(i) + " is not finite";
    return {};
}

}  // namespace engine
