#pragma once
// The forward renderer. Each frame: beginFrame, the frame's settings and submissions, endFrame.
// Order on screen: opaque meshes (culled to the view, instanced by texture, pattern and mesh,
// near to far, shadowed by the sun), the sky behind them, transparent meshes back to front,
// particles, then UI quads in submission order.
// Camera, light, ambient light, fog, sky and UI canvas persist from frame to frame; submissions
// last one frame. Needs a current OpenGL 3.3 core or OpenGL ES 3.0 context (see GlContext).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/base/bitmap.h"
#include "engine/render/camera_view.h"
#include "engine/render/environment.h"
#include "engine/render/handles.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/render/overlay.h"
#include "engine/render/texture_options.h"

namespace engine {

struct RendererOptions {
    int shadowMapSize = 512;  // texels a side of the map over the shadowed part of the view
};

struct FrameStats {
    int drawCalls = 0;     // every draw call of the frame, the shadow pass included
    int triangles = 0;     // triangles drawn for the screen (shadow pass not counted)
    int items = 0;         // meshes submitted and drawn
    int culledItems = 0;   // meshes submitted but wholly outside the view
    int skippedItems = 0;  // submissions whose mesh handle was empty or stale
    // Vertices the draws hand the driver (indices times instances), every pass: software GL
    // shades and sets them up on the calling thread.
    int vertices = 0;
    int uploads = 0;  // buffer and texture uploads since the frame began, and their bytes
    std::int64_t uploadedBytes = 0;
};

class Renderer {
public:
    // Builds the shaders and GPU objects in the current context; nothing (with a log line) when
    // the context lacks what the renderer needs.
    static std::unique_ptr<Renderer> create(const RendererOptions& options = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    MeshHandle createMesh(const MeshData& mesh);  // empty handle (and a log line) for a bad mesh
    void destroyMesh(MeshHandle mesh);
    TextureHandle createTexture(const Bitmap& image, const TextureOptions& options = {});
    // Faces +X, -X, +Y, -Y, +Z, -Z, square, one size, each seen from inside the cube.
    TextureHandle createCubeMap(const std::array<Bitmap, 6>& faces);
    void destroyTexture(TextureHandle texture);
    // Width and height of a live texture.
    std::optional<glm::ivec2> textureSize(TextureHandle texture);

    void beginFrame(int viewportWidth, int viewportHeight);
    void setCamera(const CameraView& camera);
    void setLight(const SunLight& light);
    void setAmbient(const AmbientLight& ambient);
    void setFog(const FogSettings& fog);
    void setSky(const Sky& sky);
    void setUiCanvas(const UiCanvas& canvas);

    void submit(MeshHandle mesh, const Material& material, const Mat4& model);
    void submitParticles(std::span<const Particle> particles, const ParticleStyle& style = {});
    void submitUiQuad(const UiQuad& quad);
    FrameStats endFrame();

    // The frame drawn last, top row first.
    Bitmap readPixels() const;
    bool screenshot(const std::string& path) const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
