/*
 * Collects particles as instances in one shared array, cut into batches by style, and draws each
 * batch with a single instanced call. The order is clear, then any number of adds, then draw.
 * Drawing leaves the lists filled, so without a clear the next adds pile onto the old particles.
 * Within a blended batch draw reorders the instances in place before uploading the whole array
 * once.
 */
#include "engine/render/particle_pass.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/shader_sources.h"

namespace engine::gl {

std::optional<ParticlePass> ParticlePass::create() {
    std::optional<Program> program = Program::build(particleShader(), currentDialect());
    if (!program) return std::nullopt;
    return ParticlePass(std::move(*program));
}

// The vertex array records the attribute setup together with the buffer bound at that moment, so
// both are bound before the pointers are set.
ParticlePass::ParticlePass(Program program) : program_(std::move(program)) {
    glBindVertexArray(vertexArray_.id());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Instance, positionSize)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Instance, colour)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Instance, rotation)));
    // A divisor of 1 advances the attributes once per instance, so the four corners of a quad all
    // read the same particle.
    for (GLuint location = 0; location < 3; ++location) glVertexAttribDivisor(location, 1);
    glBindVertexArray(0);
}

void ParticlePass::clear() {
    instances_.clear();
    batches_.clear();
}

void ParticlePass::add(std::span<const Particle> particles, const ParticleStyle& style) {
    // Skipping empty input means every batch has something to draw, which lets draw test batches_
    // alone.
    if (particles.empty()) return;
    // The batch is recorded before its particles are appended, while size() is still the index of
    // its first one. An index stays valid when the vector reallocates.
    batches_.push_back({style, instances_.size(), particles.size()});
    for (const Particle& p : particles)
        instances_.push_back({Vec4(p.position, p.size), p.colour, p.rotation * kDeg2Rad});
}

void ParticlePass::draw(const FrameView& frame, RenderResources& resources, FrameStats& stats) {
    if (batches_.empty()) return;
    // Alpha-blended particles must be drawn far to near; additive light does not care.
    const Vec3 eye = frame.camera.position;
    for (const Batch& batch : batches_) {
        if (batch.style.additive) continue;
        // Only the batch's own range is sorted: first 100 and count 50 touch instances 100 to 149.
        // Batches themselves draw in the order they were added.
        const auto begin = instances_.begin() + static_cast<std::ptrdiff_t>(batch.first);
        std::sort(begin, begin + static_cast<std::ptrdiff_t>(batch.count),
                  [&](const Instance& a, const Instance& b) {
                      return glm::length(Vec3(a.positionSize) - eye) >
                             glm::length(Vec3(b.positionSize) - eye);
                  });
    }
    // The upload has to follow the sorting, and this binding must last through the loop below,
    // where the attribute pointers pick it up.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
    ++stats.uploads;
    stats.uploadedBytes += static_cast<std::int64_t>(instances_.size() * sizeof(Instance));

    const Quat rotation = glm::normalize(frame.camera.rotation);
    glUseProgram(program_.id());
    glUniformMatrix4fv(program_.uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(frame.viewProjection));
    glUniform3fv(program_.uniform("uCameraRight"), 1, glm::value_ptr(rightOf(rotation)));
    glUniform3fv(program_.uniform("uCameraUp"), 1, glm::value_ptr(upOf(rotation)));
    glUniform3fv(program_.uniform("uCameraPosition"), 1, glm::value_ptr(eye));
    glUniform4f(program_.uniform("uFog"), frame.fog.enabled ? 1.0f : 0.0f, frame.fog.start, frame.fog.end,
                0.0f);
    glUniform3fv(program_.uniform("uFogColour"), 1, glm::value_ptr(frame.fog.colour));
    // The sampler reads unit 0 and the loop binds textures to whichever unit is active, so unit 0
    // must be active on entry.
    glUniform1i(program_.uniform("uTexture"), 0);

    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Without depth writes, a near particle does not block others drawn after it.
    glDepthMask(GL_FALSE);
    glBindVertexArray(vertexArray_.id());
    for (const Batch& batch : batches_) {
        glUniform1f(program_.uniform("uAdditive"), batch.style.additive ? 1.0f : 0.0f);
        // Additive blending ignores source alpha. The blended case uses GL_ONE for the alpha
        // channel so an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where
        // GL_SRC_ALPHA would leave 0.75.
        if (batch.style.additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // softDot is the fallback for a style without a texture.
        glBindTexture(GL_TEXTURE_2D, resources.texture2d(batch.style.texture, resources.softDot));
        // Instance attributes start at the batch: point them there (no base-instance draws in GL 3.3).
        constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
        const std::size_t base = batch.first * sizeof(Instance);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, positionSize)));
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, colour)));
        glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, rotation)));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(batch.count));
        ++stats.drawCalls;
        stats.triangles += 2 * static_cast<int>(batch.count);
        stats.vertices += 4 * static_cast<int>(batch.count);
    }
    // These are fixed values, not the state found on entry, so the caller must expect depth writes
    // and culling on and blending off. The attribute pointers stay at the last batch, which is
    // harmless because each batch sets them again.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

}  // namespace engine::gl
