#pragma once
// The sun's shadow map: a depth texture rendered from the light over the part of the view that
// receives shadows.
#include "engine/render/camera_view.h"
#include "engine/render/environment.h"
#include "engine/render/gl_objects.h"

namespace engine {

struct ShadowView {
    Mat4 lightViewProjection;
    Mat4 textureMatrix;  // world to shadow-map texture coordinates and depth, all 0..1
    float texelWorldSize;
};

// Fits the light's box round the sphere that holds the part of the view within the shadow
// distance of the eye. The sphere's size does not change as the camera turns and its centre
// snaps to whole texels, so shadow edges hold still while the camera moves.
ShadowView fitShadowView(const CameraView& camera, float aspect, const SunLight& light, int mapSize);

namespace gl {

class ShadowMap {
public:
    explicit ShadowMap(int size);
    int size() const { return size_; }
    GLuint texture() const { return depth_.id(); }
    GLuint framebuffer() const { return framebuffer_.id(); }
    bool complete() const { return complete_; }

private:
    int size_;
    Texture depth_;
    Framebuffer framebuffer_;
    bool complete_ = false;
};

}  // namespace gl
}  // namespace engine
