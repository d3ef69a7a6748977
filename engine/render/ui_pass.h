#pragma once
// UI quads over the finished scene, in submission order; consecutive quads with one texture are
// one draw call, so text from a glyph atlas costs a draw per run, not per glyph.
#include <optional>
#include <vector>

#include "engine/render/frame_view.h"
#include "engine/render/overlay.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_program.h"

namespace engine::gl {

class UiPass {
public:
    static std::optional<UiPass> create();

    void clear();
    void add(const UiQuad& quad);
    void draw(const UiCanvas& canvas, RenderResources& resources, FrameStats& stats);

private:
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        glm::u8vec4 colour;
        Vec4 clip;
    };

    explicit UiPass(Program program);
    void growIndices(std::size_t quads);

    Program program_;
    VertexArray vertexArray_;
    Buffer vertexBuffer_;
    Buffer indexBuffer_;
    std::size_t indexedQuads_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<TextureHandle> textures_;  // one per quad
};

}  // namespace engine::gl
