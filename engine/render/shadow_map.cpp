#include "engine/render/shadow_map.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/log.h"

namespace engine {

namespace {

// Casters up to this far beyond the shadowed sphere, towards the sun, still cast into it.
constexpr float kCasterReach = 60.0f;

}  // namespace

ShadowView fitShadowView(const CameraView& camera, float aspect, const SunLight& light, int mapSize) {
    const float tanY = std::tan(camera.fieldOfView * kDeg2Rad * 0.5f);
    const float tanX = tanY * (camera.aspect > 0 ? camera.aspect : aspect);
    // Shadows fade out by the shadow distance from the eye, so what receives them is the part of
    // the view within that radius: a cone capped by a sphere, much smaller than the view's slice
    // out to that depth, whose far corners lie well beyond it. Its smallest enclosing sphere with
    // the centre on the view axis holds the eye and the cap's rim at the view's corner angle.
    const float reach = std::max(std::min(light.shadowDistance, camera.farPlane), camera.nearPlane + 0.01f);
    const float cornerTan = std::sqrt(tanX * tanX + tanY * tanY);
    const float cosCorner = 1.0f / std::sqrt(1.0f + cornerTan * cornerTan);
    const float sinCorner = cornerTan * cosCorner;
    // Narrow views: the sphere through the eye and the rim; wide ones (corner past 45 degrees):
    // the rim's own circle, which then holds the eye.
    const bool narrow = cosCorner * cosCorner > 0.5f;
    const float along = narrow ? reach / (2.0f * cosCorner) : reach * cosCorner;
    const float radius = narrow ? along : reach * sinCorner;

    const Quat lightRotation =
        lookRotation(light.direction, std::abs(light.direction.y) > 0.99f ? vec3::forward : vec3::up);
    const Vec3 centre = camera.position + forwardOf(camera.rotation) * along;
    const float texel = 2.0f * radius / static_cast<float>(mapSize);
    Vec3 local = glm::inverse(lightRotation) * centre;
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    const Vec3 snapped = lightRotation * local;

    const Vec3 eye = snapped - forwardOf(lightRotation) * (radius + kCasterReach);
    const Mat4 view = glm::inverse(glm::translate(Mat4(1.0f), eye) * glm::mat4_cast(lightRotation));
    const Mat4 projection =
        glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + kCasterReach);
    const Mat4 viewProjection = projection * view;
    const Mat4 toTexture = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    return {viewProjection, toTexture * viewProjection, texel};
}

namespace gl {

ShadowMap::ShadowMap(int size) : size_(size) {
    glBindTexture(GL_TEXTURE_2D, depth_.id());
    // 16 bits resolve the light's depth range (a few hundred metres at most) to millimetres, far
    // finer than the lookup's bias, at half the memory of 24 (which is stored in 32).
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.id(), 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete_) log::error("render: shadow map framebuffer is incomplete; shadows are off");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace gl
}  // namespace engine
