#include "engine/render/sky_pass.h"

#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/shader_sources.h"

namespace engine::gl {

std::optional<SkyPass> SkyPass::create() {
    std::optional<Program> program = Program::build(skyShader(), currentDialect());
    if (!program) return std::nullopt;
    return SkyPass(std::move(*program));
}

void SkyPass::draw(const FrameView& frame, RenderResources& resources, FrameStats& stats) {
    const Sky& sky = frame.sky;
    const GpuTexture* cube = resources.textures.find(sky.cubeMap);
    const bool useCube = sky.mode == SkyMode::CubeMap && cube && cube->target == GL_TEXTURE_CUBE_MAP;

    const Quat rotation = glm::normalize(frame.camera.rotation);
    const float tanY = std::tan(frame.camera.fieldOfView * kDeg2Rad * 0.5f);
    const float tanX = tanY * (frame.camera.aspect > 0 ? frame.camera.aspect : frame.aspect());
    const Vec3 forward = forwardOf(rotation);
    const Vec3 right = rightOf(rotation) * tanX;
    const Vec3 up = upOf(rotation) * tanY;

    glUseProgram(program_.id());
    glUniform3fv(program_.uniform("uForward"), 1, glm::value_ptr(forward));
    glUniform3fv(program_.uniform("uRight"), 1, glm::value_ptr(right));
    glUniform3fv(program_.uniform("uUp"), 1, glm::value_ptr(up));
    glUniform1i(program_.uniform("uMode"), useCube ? 1 : 0);
    glUniform3fv(program_.uniform("uTop"), 1, glm::value_ptr(sky.top));
    glUniform3fv(program_.uniform("uHorizon"), 1, glm::value_ptr(sky.horizon));
    glUniform3fv(program_.uniform("uBottom"), 1, glm::value_ptr(sky.bottom));
    glUniform1f(program_.uniform("uSharpness"), sky.horizonSharpness);
    glUniform1f(program_.uniform("uStars"), sky.stars);
    glUniform1i(program_.uniform("uCubeMap"), 0);
    if (useCube) glBindTexture(GL_TEXTURE_CUBE_MAP, cube->texture.id());

    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(empty_.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

}  // namespace engine::gl
