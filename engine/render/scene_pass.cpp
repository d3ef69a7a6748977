/*
 * Draws a frame's lit meshes as instanced batches, with an optional shadow map from the sun.
 * prepare uploads the matrices and material blocks and renders the shadow casters; the opaque and
 * transparent passes then share drawBatches, which picks a shader variant and points it at each
 * batch's part of both buffers. Within a frame the order must be prepare, drawOpaque,
 * drawTransparent: prepare fills the offsets the passes read, and drawOpaque resets the record of
 * which variants hold this frame's uniforms.
 */
#include "engine/render/scene_pass.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/shader_sources.h"

namespace engine::gl {

namespace {

constexpr GLuint kMaterialBinding = 0;
constexpr std::size_t kMaterialBlockSize = kMaxInstancesPerDraw * sizeof(InstanceMaterial);

// The 256 stands if the query writes nothing. The floor of 16 keeps blocks on vec4 boundaries and
// the rounding in uploadInstances from dividing by zero.
std::size_t uniformOffsetAlignment() {
    GLint alignment = 256;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
    return static_cast<std::size_t>(std::max(alignment, 16));
}

// Inverse of LitVariant::index(): 2 gives untextured with shadows, 3 gives both.
LitVariant variantOf(int index) {
    return {(index & 1) != 0, (index & 2) != 0};
}

}  // namespace

std::optional<ScenePass> ScenePass::create(int shadowMapSize) {
    ProgramCache lit(
        kLitVariantCount, [](int variant) { return litShader(variantOf(variant)); },
        [](const Program& program) {
            // Texture units match those drawBatches binds. glUniform1i acts on the program in use,
            // so this setup relies on the program being current.
            glUniform1i(program.uniform("uTexture"), 0);
            glUniform1i(program.uniform("uShadowMap"), 1);
            glUniformBlockBinding(program.id(), glGetUniformBlockIndex(program.id(), "Materials"),
                                  kMaterialBinding);
        });
    // The plainest variant is built at once: if it does not, the context cannot run the renderer.
    std::optional<Program> depth = Program::build(shadowDepthShader(), currentDialect());
    if (!lit.use(0) || !depth) return std::nullopt;
    return ScenePass(std::move(lit), std::move(*depth), shadowMapSize);
}

// Queries limits and creates GL objects, so the context must already be current.
ScenePass::ScenePass(ProgramCache lit, Program depth, int shadowMapSize)
    : lit_(std::move(lit)),
      depth_(std::move(depth)),
      uniformAlignment_(uniformOffsetAlignment()),
      shadowMap_(shadowMapSize) {}

// Fills both buffers in the order of list.instances(), so a batch's firstInstance indexes the
// matrices directly, while its materials are found through the recorded offsets.
void ScenePass::uploadInstances(const DrawList& list, FrameStats& stats) {
    const std::vector<InstanceData>& instances = list.instances();
    modelData_.resize(instances.size());
    for (std::size_t i = 0; i < instances.size(); ++i) modelData_[i] = instances[i].model;
    glBindBuffer(GL_ARRAY_BUFFER, models_.id());
    // Orphaning the old store lets the driver keep drawing from last frame's data undisturbed.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(modelData_.size() * sizeof(Mat4)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(modelData_.size() * sizeof(Mat4)),
                    modelData_.data());

    // Each lit batch's materials start at an offset the uniform buffer binding accepts.
    materialData_.clear();
    std::size_t lastOffset = 0;
    // Appends one material block per batch, rounding the start up. With alignment 256 and 320
    // bytes already used, (320 + 255) / 256 * 256 puts the next block at 512. A batch may hold at
    // most kMaxInstancesPerDraw instances, the length of the shader's array.
    const auto place = [&](const std::vector<DrawBatch>& batches, std::vector<std::size_t>& offsets) {
        offsets.clear();
        for (const DrawBatch& batch : batches) {
            const std::size_t offset =
                (materialData_.size() + uniformAlignment_ - 1) / uniformAlignment_ * uniformAlignment_;
            offsets.push_back(offset);
            lastOffset = offset;
            materialData_.resize(offset + batch.instanceCount * sizeof(InstanceMaterial));
            for (std::uint32_t k = 0; k < batch.instanceCount; ++k)
                std::memcpy(&materialData_[offset + k * sizeof(InstanceMaterial)],
                            &instances[batch.firstInstance + k].material, sizeof(InstanceMaterial));
        }
    };
    // Both lists share one buffer, and lastOffset carries over from the first call to the second,
    // ending at the final block. With no batches it stays 0 and one block is still allocated.
    place(list.opaque(), opaqueOffsets_);
    place(list.transparent(), transparentOffsets_);
    // Every binding covers a whole block, so the buffer reaches a block past the last offset.
    materialData_.resize(lastOffset + kMaterialBlockSize);
    glBindBuffer(GL_UNIFORM_BUFFER, materials_.id());
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(materialData_.size()), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(materialData_.size()),
                    materialData_.data());
    stats.uploads += 2;
    // Counts the padding between blocks and the tail as well, since those bytes are sent too.
    stats.uploadedBytes += static_cast<std::int64_t>(modelData_.size() * sizeof(Mat4) + materialData_.size());
}

std::optional<ShadowView> ScenePass::shadowViewFor(const FrameView& frame) const {
    if (!frame.light.shadows || frame.light.shadowStrength <= 0 || !shadowMap_.complete())
        return std::nullopt;
    return fitShadowView(frame.camera, frame.aspect(), frame.light, shadowMap_.size());
}

void ScenePass::prepare(const DrawList& list, const FrameView& frame, RenderResources& resources,
                        FrameStats& stats) {
    uploadInstances(list, stats);

    if (frame.shadow) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowMap_.framebuffer());
        glViewport(0, 0, shadowMap_.size(), shadowMap_.size());
        // glClear obeys the depth mask, so writing must be on before the map is cleared.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Pushes the stored depths away from the light so that surfaces do not shadow themselves;
        // the normal offset in setLitUniforms works to the same end.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(depth_.id());
        glUniformMatrix4fv(depth_.uniform("uLightViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(frame.shadow->lightViewProjection));
        for (const DrawBatch& batch : list.shadowCasters()) {
            const GpuMesh* mesh = resources.meshes.find(batch.mesh);
            if (!mesh) continue;
            glBindVertexArray(mesh->vertexArray.id());
            // Attribute pointers belong to the bound vertex array, so this follows the bind.
            // Aiming them at the batch's first matrix stands in for a base instance, which the
            // draw call does not take.
            pointInstances(models_.id(), batch.firstInstance);
            glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(batch.instanceCount));
            ++stats.drawCalls;
            // Shadow draws add to drawCalls and vertices but not to items or triangles, which
            // count the lit passes.
            stats.vertices += mesh->indexCount * static_cast<int>(batch.instanceCount);
        }
        // Left on, the offset would also shift the depths of the lit meshes.
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.width, frame.height);
}

// Needs lit to be the program in use. Uniforms that a variant lacks have location -1, which GL
// ignores, so one function serves every variant.
void ScenePass::setLitUniforms(const Program& lit, const FrameView& frame) {
    glUniformMatrix4fv(lit.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
    glUniform3fv(lit.uniform("uCameraPosition"), 1, glm::value_ptr(frame.camera.position));
    // The light's direction points the way it shines; the shader wants the way back to it.
    const Vec3 toLight = -normalized(frame.light.direction);
    glUniform3fv(lit.uniform("uToLight"), 1, glm::value_ptr(toLight));
    // Scaled after conversion to linear light, where the shader adds the sun and ambient terms
    // together.
    const Vec3 sun = linear(frame.light.colour) * frame.light.intensity;
    glUniform3fv(lit.uniform("uLightColour"), 1, glm::value_ptr(sun));
    const Vec3 sky = linear(frame.ambient.sky) * frame.ambient.intensity;
    const Vec3 ground = linear(frame.ambient.ground) * frame.ambient.intensity;
    glUniform3fv(lit.uniform("uSkyAmbient"), 1, glm::value_ptr(sky));
    glUniform3fv(lit.uniform("uGroundAmbient"), 1, glm::value_ptr(ground));
    glUniform1f(lit.uniform("uRim"), frame.ambient.rim);
    if (frame.shadow) {
        glUniformMatrix4fv(lit.uniform("uShadowMatrix"), 1, GL_FALSE,
                           glm::value_ptr(frame.shadow->textureMatrix));
        // One and a half shadow texels in world units: a texel 0.04 wide lifts the lookup by 0.06.
        glUniform1f(lit.uniform("uShadowNormalOffset"), frame.shadow->texelWorldSize * 1.5f);
        glUniform3f(lit.uniform("uShadow"), frame.light.shadowStrength,
                    1.0f / static_cast<float>(shadowMap_.size()), frame.light.shadowDistance);
    }
    glUniform4f(lit.uniform("uFog"), frame.fog.enabled ? 1.0f : 0.0f, frame.fog.start, frame.fog.end, 0.0f);
    // Passed without linear(), because the shader mixes fog in after converting the lit colour for
    // display.
    glUniform3fv(lit.uniform("uFogColour"), 1, glm::value_ptr(frame.fog.colour));
}

// materialOffsets must come from the same list as batches, since entry i of one belongs to entry i
// of the other.
void ScenePass::drawBatches(const std::vector<DrawBatch>& batches,
                            const std::vector<std::size_t>& materialOffsets, const FrameView& frame,
                            RenderResources& resources, FrameStats& stats) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, frame.shadow ? shadowMap_.texture() : 0);
    // Unit 0 must be active again before the loop, or the batch textures would replace the shadow
    // map on unit 1.
    glActiveTexture(GL_TEXTURE0);
    // Matches no variant, so the first drawable batch selects its program whatever was bound
    // before this call.
    int current = -1;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const DrawBatch& batch = batches[i];
        const GpuMesh* mesh = resources.meshes.find(batch.mesh);
        if (!mesh) continue;
        const GLuint texture = resources.texture2d(batch.texture, resources.white);
        // A batch that resolves to the white texture takes the untextured variant and spares the
        // sample. Textured and shadowed together give index 1 | 2 = 3.
        const LitVariant variant{texture != resources.white.texture.id(),
                                 frame.shadow.has_value() && batch.shadowed};
        if (variant.index() != current) {
            const Program* lit = lit_.use(variant.index());
            if (!lit) continue;
            current = variant.index();
            // Uniform values stay with their program, so each variant is set up once a frame, even
            // when batches switch back and forth or the transparent pass reuses it.
            if (!configured_[static_cast<std::size_t>(current)]) {
                setLitUniforms(*lit, frame);
                configured_[static_cast<std::size_t>(current)] = true;
            }
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        // The range spans the whole block even for a small batch, as the shader declares the full
        // array. gl_InstanceID starts at 0 in each draw and so indexes from the batch's own first
        // material.
        glBindBufferRange(GL_UNIFORM_BUFFER, kMaterialBinding, materials_.id(),
                          static_cast<GLintptr>(materialOffsets[i]),
                          static_cast<GLsizeiptr>(kMaterialBlockSize));
        glBindVertexArray(mesh->vertexArray.id());
        pointInstances(models_.id(), batch.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.instanceCount));
        ++stats.drawCalls;
        stats.items += static_cast<int>(batch.instanceCount);
        stats.triangles += mesh->indexCount / 3 * static_cast<int>(batch.instanceCount);
        stats.vertices += mesh->indexCount * static_cast<int>(batch.instanceCount);
    }
}

void ScenePass::drawOpaque(const DrawList& list, const FrameView& frame, RenderResources& resources,
                           FrameStats& stats) {
    // Must happen even when there are no opaque batches, or drawTransparent would reuse last
    // frame's camera and light.
    configured_.fill(false);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawBatches(list.opaque(), opaqueOffsets_, frame, resources, stats);
}

void ScenePass::drawTransparent(const DrawList& list, const FrameView& frame, RenderResources& resources,
                                FrameStats& stats) {
    if (list.transparent().empty()) return;
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage accumulates: 0.5 over an opaque 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces leave no depth, so one does not hide another drawn later behind it.
    glDepthMask(GL_FALSE);
    drawBatches(list.transparent(), transparentOffsets_, frame, resources, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine::gl
