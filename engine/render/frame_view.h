#pragma once
// What every pass of a frame reads: the resources behind handles and the frame's view settings.
#include <optional>

#include "engine/render/camera_view.h"
#include "engine/render/environment.h"
#include "engine/render/gpu_resources.h"
#include "engine/render/handles.h"
#include "engine/render/shadow_map.h"
#include "engine/render/slot_pool.h"

namespace engine::gl {

struct RenderResources {
    SlotPool<MeshTag, GpuMesh> meshes;
    SlotPool<TextureTag, GpuTexture> textures;
    GpuTexture white;    // stands in where no texture is given
    GpuTexture softDot;  // the default particle sprite

    GLuint texture2d(TextureHandle handle, const GpuTexture& fallback) {
        const GpuTexture* texture = textures.find(handle);
        return texture && texture->target == GL_TEXTURE_2D ? texture->texture.id() : fallback.texture.id();
    }
};

struct FrameView {
    int width = 1;
    int height = 1;
    CameraView camera;
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 viewProjection{1.0f};
    SunLight light;
    AmbientLight ambient;
    FogSettings fog;
    Sky sky;
    std::optional<ShadowView> shadow;  // none when the frame draws no shadows

    float aspect() const { return static_cast<float>(width) / static_cast<float>(height); }
};

// Colours in the renderer's uniforms are linear; the shaders square sRGB to get there.
inline Vec3 linear(Vec3 srgb) {
    return srgb * srgb;
}

}  // namespace engine::gl
