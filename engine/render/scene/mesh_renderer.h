#pragma once
// MeshRenderer: draws a mesh at its node's world pose with a lit material. The mesh is a
// primitive by name with its parameters ("cube", "sphere", "cylinder", "capsule", "plane",
// "torus", "halfpipe") or a mesh file (.amesh) by asset path, or mesh data handed over in code.
// Plain data: headless runs keep and edit it without any GPU; the render system turns it into
// GPU meshes, cached per shape, when it draws.
#include <memory>
#include <optional>
#include <string>

#include "engine/base/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/scene/component.h"

namespace engine::render {

// Parameters left unset take the primitive's own default (a sphere's radius is 0.5, a half
// pipe's 1).
struct MeshShape {
    std::string mesh = "cube";  // a primitive name, or an asset path of a mesh file
    Vec3 size{1, 1, 1};         // cube
    Vec2 planeSize{10, 10};     // plane
    std::optional<float> radius, height, majorRadius, minorRadius, thickness, length;
    std::optional<int> segments, rings, subdivisions;

    bool isPrimitive() const;
    // What GPU meshes are cached by (equal shapes build the same mesh).
    bool operator==(const MeshShape&) const = default;
    std::size_t hash() const;
    // The primitive's mesh; nullopt for a name that is no primitive.
    std::optional<MeshData> buildPrimitive() const;
};

// The material as authored: a texture by asset path instead of a GPU handle.
struct SurfaceMaterial {
    Vec4 colour{1, 1, 1, 1};
    std::string texture;  // "" for none
    Vec3 emission{0, 0, 0};
    bool transparent = false;
    PatternMode pattern = PatternMode::None;
    Vec4 secondColour{1, 1, 1, 1};
    float patternScale = 4.0f;
    float specular = 0.25f;
    bool castShadows = true;
};

class MeshRenderer : public Component {
public:
    MeshShape shape;
    SurfaceMaterial material;

    void setPrimitive(std::string name) {
        shape = MeshShape{};
        shape.mesh = std::move(name);
    }
    // Generated geometry; takes the place of the shape while set.
    void setMeshData(std::shared_ptr<const MeshData> mesh) { meshData_ = std::move(mesh); }
    const std::shared_ptr<const MeshData>& meshData() const { return meshData_; }

    void setColour(Vec4 colour) { material.colour = colour; }
    // Alpha below 1 draws the part transparent.
    void setAlpha(float alpha);

private:
    std::shared_ptr<const MeshData> meshData_;
};

// "none", "checker", "stripes".
std::optional<PatternMode> parsePattern(const std::string& name);

}  // namespace engine::render
