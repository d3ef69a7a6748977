#pragma once
// Assembles primitive meshes. Triangles are oriented from the normals their vertices carry, so a
// generator states where a surface faces once (in its normals) instead of in every index triple.
#include <vector>

#include "engine/render/mesh_data.h"

namespace engine {

// One point of a profile swept round the Y axis: radius, height, the profile normal (radial,
// vertical) and the v texture coordinate.
struct ProfilePoint {
    float radius;
    float height;
    Vec2 normal;
    float v;
};

class MeshBuilder {
public:
    std::uint32_t addVertex(Vec3 position, Vec3 normal, Vec2 uv);
    // Adds a-b-c wound so that its face normal agrees with the vertices' normals.
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Adds the quad a-b-c-d (corners in order round its edge) as two triangles.
    void addQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    // Sweeps a connected profile round the Y axis; points on the axis become single fan
    // triangles so no face is degenerate.
    void lathe(const std::vector<ProfilePoint>& strip, int segments);

    MeshData take() { return std::move(mesh_); }

private:
    MeshData mesh_;
};

}  // namespace engine
