/*
 * Derives a camera's view and projection matrices from its placement and lens values.
 */
#include "engine/render/camera_view.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Mat4 viewMatrix(const CameraView& camera) {
    // Places the camera in the world; the inverse brings the world to the camera. Unrotated at (0,
    // 0, -5), it sees the origin at z = 5. The rotation is normalised because mat4_cast expects a
    // unit quaternion.
    const Mat4 world =
        glm::translate(Mat4(1.0f), camera.position) * glm::mat4_cast(glm::normalize(camera.rotation));
    return glm::inverse(world);
}

Mat4 projectionMatrix(const CameraView& camera, float viewportAspect) {
    const float aspect = camera.aspect > 0 ? camera.aspect : viewportAspect;
    return glm::perspectiveLH_NO(camera.fieldOfView * kDeg2Rad, aspect, camera.nearPlane, camera.farPlane);
}

}  // namespace engine
