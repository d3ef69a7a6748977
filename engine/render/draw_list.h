#pragma once
// The frame's mesh draws, grouped into instanced batches so that a course of a few hundred parts
// costs a handful of draw calls. Everything per part that does not change the GL state (colours,
// emission, pattern) travels as instance data; only a change of mesh, texture or of having a
// pattern or not (a different shader variant) starts a batch,
// and a batch holds at most kMaxInstancesPerDraw instances (the material uniform block's size).
#include <cstdint>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/frustum.h"
#include "engine/render/handles.h"
#include "engine/render/material.h"

namespace engine {

inline constexpr std::uint32_t kMaxInstancesPerDraw = 256;

// One instance: its model matrix (an instanced vertex attribute) and its material (one entry of
// the lit shader's std140 uniform block, four vec4s).
struct InstanceMaterial {
    Vec4 colour;
    Vec4 secondColour;
    Vec4 emission;  // rgb, then the specular strength
    Vec4 pattern;   // mode, scale, unused, unused
};

struct InstanceData {
    Mat4 model;
    InstanceMaterial material;
};

struct DrawBatch {
    MeshHandle mesh;
    TextureHandle texture;
    bool patterned = false;  // its instances all have checker or stripe patterns (or all have none)
    bool shadowed = false;   // its instances lie within reach of the sun's shadows
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
    float nearestDepth = 0;  // squared distance from the eye to its nearest instance
};

class DrawList {
public:
    void clear();
    // `bounds` is the item's bounding sphere in the world, for culling.
    void add(MeshHandle mesh, const Material& material, const Mat4& model, const Sphere& bounds);

    // Keeps the items inside `view` and orders them: opaque ones batched by texture, pattern,
    // shadowing and mesh, near to far from `eye` within a batch and the batches by their nearest
    // instance; transparent ones far to near, merging neighbours that share mesh, texture and
    // shadowing. Shadow casters inside `shadowVolume` (none without one)
    // are ordered by mesh. Items within `shadowReach` of the eye receive shadows: the shadows have
    // faded out beyond it, so the rest are drawn without the shadow lookups.
    void build(Vec3 eye, const Frustum& view, const Frustum* shadowVolume, float shadowReach = 0.0f);

    std::size_t itemCount() const { return items_.size(); }
    std::size_t culledCount() const { return culled_; }
    const std::vector<InstanceData>& instances() const { return instances_; }
    const std::vector<DrawBatch>& opaque() const { return opaque_; }
    const std::vector<DrawBatch>& transparent() const { return transparent_; }
    const std::vector<DrawBatch>& shadowCasters() const { return shadowCasters_; }

private:
    struct Item {
        MeshHandle mesh;
        Material material;
        Mat4 model;
        Sphere bounds;
        float sortDepth;
        bool visible;
        bool shadowed;
    };

    void appendBatches(const std::vector<const Item*>& ordered, bool forLitPass,
                       std::vector<DrawBatch>& batches);

    std::vector<Item> items_;
    std::vector<const Item*> order_;
    std::vector<InstanceData> instances_;
    std::vector<DrawBatch> opaque_;
    std::vector<DrawBatch> transparent_;
    std::vector<DrawBatch> shadowCasters_;
    std::size_t culled_ = 0;
};

}  // namespace engine
