#pragma once
// The sky box, drawn after the opaque meshes at the far plane so it only shades the pixels they
// left uncovered.
#include <optional>

#include "engine/render/frame_view.h"
#include "engine/render/program_cache.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_program.h"

namespace engine::gl {

class SkyPass {
public:
    static std::optional<SkyPass> create();
    void draw(const FrameView& frame, RenderResources& resources, FrameStats& stats);

private:
    explicit SkyPass(ProgramCache programs) : programs_(std::move(programs)) {}
    ProgramCache programs_;
    VertexArray empty_;  // core profiles draw only with a vertex array bound
};

}  // namespace engine::gl
