#pragma once
// The lit meshes: the sun's shadow map, then opaque batches, later the transparent ones.
#include <array>
#include <optional>

#include "engine/render/draw_list.h"
#include "engine/render/frame_view.h"
#include "engine/render/program_cache.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_program.h"
#include "engine/render/shader_sources.h"
#include "engine/render/shadow_map.h"

namespace engine::gl {

class ScenePass {
public:
    static std::optional<ScenePass> create(int shadowMapSize);

    // The sun's view for this frame's shadows, or none when the light casts none.
    std::optional<ShadowView> shadowViewFor(const FrameView& frame) const;
    // Uploads the frame's instances and renders the shadow map; leaves the screen's
    // framebuffer bound with the frame's viewport.
    void prepare(const DrawList& list, const FrameView& frame, RenderResources& resources, FrameStats& stats);
    void drawOpaque(const DrawList& list, const FrameView& frame, RenderResources& resources,
                    FrameStats& stats);
    void drawTransparent(const DrawList& list, const FrameView& frame, RenderResources& resources,
                         FrameStats& stats);

private:
    ScenePass(ProgramCache lit, Program depth, int shadowMapSize);
    void uploadInstances(const DrawList& list, FrameStats& stats);
    void setLitUniforms(const Program& lit, const FrameView& frame);
    void drawBatches(const std::vector<DrawBatch>& batches, const std::vector<std::size_t>& materialOffsets,
                     const FrameView& frame, RenderResources& resources, FrameStats& stats);

    ProgramCache lit_;
    std::array<bool, kLitVariantCount> configured_{};  // variants given this frame's uniforms
    Program depth_;
    Buffer models_;     // one matrix per instance, the instanced vertex attribute
    Buffer materials_;  // each batch's materials as a block of the lit shader's uniform block
    std::size_t uniformAlignment_;
    std::vector<Mat4> modelData_;
    std::vector<std::byte> materialData_;
    std::vector<std::size_t> opaqueOffsets_;
    std::vector<std::size_t> transparentOffsets_;
    ShadowMap shadowMap_;
};

}  // namespace engine::gl
