#pragma once
// A perspective camera in the left-handed world: it looks along its rotation's +Z with +Y up.
#include "engine/base/math.h"

namespace engine {

struct CameraView {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    float aspect = 0.0f;  // width / height; 0 takes the viewport's
};

Mat4 viewMatrix(const CameraView& camera);
// Clip space as OpenGL has it: depth -1 at the near plane, +1 at the far plane.
Mat4 projectionMatrix(const CameraView& camera, float viewportAspect);

}  // namespace engine
