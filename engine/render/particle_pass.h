/*
 * Gathers particles in submitted batches and draws them as instanced quads. The batches refer to
 * runs in one instance list, so clear empties both lists together.
 */
#pragma once
// Camera-facing particle quads, one instanced draw per submitted batch.
#include <optional>
#include <span>
#include <vector>

#include "engine/render/frame_view.h"
#include "engine/render/overlay.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_program.h"

namespace engine::gl {

class ParticlePass {
public:
    static std::optional<ParticlePass> create();

    void clear();
    void add(std::span<const Particle> particles, const ParticleStyle& style);
    void draw(const FrameView& frame, RenderResources& resources, FrameStats& stats);

private:
    // Uploaded byte for byte, so a changed member also needs its attribute pointers changed in the
    // constructor and in draw.
    struct Instance {
        Vec4 positionSize;
        Vec4 colour;
        float rotation;  // radians
    };
    // Marks a run of instances_ by index; runs follow one another without gaps.
    struct Batch {
        ParticleStyle style;
        std::size_t first;
        std::size_t count;
    };

    explicit ParticlePass(Program program);

    Program program_;
    VertexArray vertexArray_;
    Buffer buffer_;
    std::vector<Instance> instances_;
    std::vector<Batch> batches_;
};

}  // namespace engine::gl
