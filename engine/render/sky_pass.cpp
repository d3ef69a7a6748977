/*
 * Draws the sky behind the scene by choosing a shader variant from the frame's sky settings and
 * giving it the camera's axes, from which the shader builds a view ray. The vertex stages need no
 * vertex data: they place a single triangle or a grid from the vertex number. Drawing ends by
 * setting depth and culling to fixed states, not to whatever the caller had.
 */
#include "engine/render/sky_pass.h"

#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/shader_sources.h"

namespace engine::gl {

std::optional<SkyPass> SkyPass::create() {
    ProgramCache programs(
        kSkyVariantCount, [](int variant) { return skyShader(static_cast<SkyVariant>(variant)); },
        [](const Program& program) { glUniform1i(program.uniform("uCubeMap"), 0); });
    // The plain gradient is built at once: if it does not, the context cannot run the renderer.
    if (!programs.use(static_cast<int>(SkyVariant::Gradient))) return std::nullopt;
    return SkyPass(std::move(programs));
}

void SkyPass::draw(const FrameView& frame, RenderResources& resources, FrameStats& stats) {
    const Sky& sky = frame.sky;
    const GpuTexture* cube = resources.textures.find(sky.cubeMap);
    // A cube-map sky whose texture is missing or of another target falls back to the gradient,
    // with stars if they are set.
    const bool useCube = sky.mode == SkyMode::CubeMap && cube && cube->target == GL_TEXTURE_CUBE_MAP;

    const Quat rotation = glm::normalize(frame.camera.rotation);
    const float tanY = std::tan(frame.camera.fieldOfView * kDeg2Rad * 0.5f);
    // At a 90 degree field of view and aspect 1.5, tanY is 1 and tanX 1.5, so the ray at the right
    // edge is forward + 1.5 * right.
    const float tanX = tanY * (frame.camera.aspect > 0 ? frame.camera.aspect : frame.aspect());
    const Vec3 forward = forwardOf(rotation);
    const Vec3 right = rightOf(rotation) * tanX;
    const Vec3 up = upOf(rotation) * tanY;

    const SkyVariant variant = useCube            ? SkyVariant::CubeMap
                               : sky.stars > 0.0f ? SkyVariant::StarryGradient
                                                  : SkyVariant::Gradient;
    const Program* program = programs_.use(static_cast<int>(variant));
    if (!program) return;
    glUniform3fv(program->uniform("uForward"), 1, glm::value_ptr(forward));
    glUniform3fv(program->uniform("uRight"), 1, glm::value_ptr(right));
    glUniform3fv(program->uniform("uUp"), 1, glm::value_ptr(up));
    glUniform3fv(program->uniform("uTop"), 1, glm::value_ptr(sky.top));
    glUniform3fv(program->uniform("uHorizon"), 1, glm::value_ptr(sky.horizon));
    glUniform3fv(program->uniform("uBottom"), 1, glm::value_ptr(sky.bottom));
    glUniform1f(program->uniform("uSharpness"), sky.horizonSharpness);
    glUniform1f(program->uniform("uStars"), sky.stars);
    // uCubeMap reads texture unit 0, so that unit must be the active one here.
    if (useCube) glBindTexture(GL_TEXTURE_CUBE_MAP, cube->texture.id());

    glDisable(GL_CULL_FACE);
    // The sky's depth is exactly 1.0, so GL_LESS would reject it wherever the depth buffer still
    // holds 1.0.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(empty_.id());
    // Six vertices per grid cell; the counts must be the ones skyShader writes into the gradient's
    // source.
    const int vertices = variant == SkyVariant::Gradient ? 6 * kSkyGridColumns * kSkyGridRows : 3;
    glDrawArrays(GL_TRIANGLES, 0, vertices);
    ++stats.drawCalls;
    stats.vertices += vertices;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

}  // namespace engine::gl
