/*
 * Collects UI quads on the CPU and draws them in the order added, with blending and without depth
 * testing. A frame goes clear, add for each quad, then draw, which uploads the vertices and issues
 * one call per run of equal textures. Each entry in textures_ stands for four consecutive entries
 * in vertices_, and the index buffer relies on that. Draw leaves the lists filled, so without a
 * clear the old quads are drawn again.
 */
#include "engine/render/ui_pass.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/shader_sources.h"

namespace engine::gl {

std::optional<UiPass> UiPass::create() {
    std::optional<Program> program = Program::build(uiShader(), currentDialect());
    if (!program) return std::nullopt;
    return UiPass(std::move(*program));
}

UiPass::UiPass(Program program) : program_(std::move(program)) {
    glBindVertexArray(vertexArray_.id());
    // Each attribute pointer captures the buffer bound at that moment, so this bind must come
    // before them.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
    constexpr auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, clip)));
    // The vertex array records this binding, so it must be made before the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.id());
    glBindVertexArray(0);
}

void UiPass::clear() {
    vertices_.clear();
    textures_.clear();
}

void UiPass::add(const UiQuad& quad) {
    // Unclipped quads carry a clip rectangle that holds everything, so they batch with clipped ones.
    const Vec4 clip = quad.clipped ? quad.clipRect : Vec4{-1e30f, -1e30f, 1e30f, 1e30f};
    // Clamping comes first because a channel of 1.5 would give 382.5, which does not fit a byte.
    const glm::u8vec4 colour = glm::u8vec4(glm::round(glm::clamp(quad.colour, 0.0f, 1.0f) * 255.0f));
    const Vec4 uv = quad.uvRect;
    // Runs round the quad in the same order as its corners; the indices split it along the
    // diagonal from 0 to 2.
    const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({quad.corners[static_cast<std::size_t>(i)], uvs[i], colour, clip});
    textures_.push_back(quad.texture);
}

// The index pattern is the same for any quads, so it is uploaded only on growth: from 100, a need
// for 101 makes 200 and a need for 500 makes 500. Quad 1 gets 4 5 6, 4 6 7. The pass's vertex
// array must be bound, since the element buffer binding belongs to it.
void UiPass::growIndices(std::size_t quads) {
    if (quads <= indexedQuads_) return;
    indexedQuads_ = std::max<std::size_t>(quads, indexedQuads_ * 2);
    std::vector<std::uint32_t> indices;
    indices.reserve(indexedQuads_ * 6);
    for (std::uint32_t q = 0; q < indexedQuads_; ++q) {
        const std::uint32_t v = q * 4;
        indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
}

void UiPass::draw(const UiCanvas& canvas, RenderResources& resources, FrameStats& stats) {
    if (textures_.empty()) return;
    glBindVertexArray(vertexArray_.id());
    growIndices(textures_.size());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    ++stats.uploads;
    stats.uploadedBytes += static_cast<std::int64_t>(vertices_.size() * sizeof(Vertex));

    const Mat4 projection = glm::ortho(canvas.left, canvas.right, canvas.bottom, canvas.top);
    glUseProgram(program_.id());
    glUniformMatrix4fv(program_.uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(projection));
    glUniform1i(program_.uniform("uTexture"), 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 gives 0.75, where the
    // colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Textures A A B A make three draws, not two, because sorting would change which quad lies on
    // top. The run starting at quad 2 begins at byte 2 * 6 * 4 = 48.
    std::size_t first = 0;
    while (first < textures_.size()) {
        std::size_t end = first + 1;
        while (end < textures_.size() && textures_[end] == textures_[first]) ++end;
        glBindTexture(GL_TEXTURE_2D, resources.texture2d(textures_[first], resources.white));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * 6 * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>((end - first) * 2);
        stats.vertices += static_cast<int>((end - first) * 6);
        first = end;
    }
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine::gl
