/*
 * Turns a frame's submissions into OpenGL draw calls and owns the GPU objects behind the mesh and
 * texture handles it gives out. Input gathers in one shared Impl: meshes in the draw list,
 * particles and UI quads in their passes, camera, light, fog and sky in the frame view. Drawing
 * waits for endFrame, except that beginFrame also draws warm-up frames early in the renderer's
 * life. drawFrame derives the matrices, builds the draw list against them and runs the passes in a
 * fixed order, each adding to the same resources and stats.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_view.h"
#include "engine/render/particle_pass.h"
#include "engine/render/primitives.h"
#include "engine/render/scene_pass.h"
#include "engine/render/sky_pass.h"
#include "engine/render/ui_pass.h"
#include "engine/render/warm_up.h"

namespace engine {

struct Renderer::Impl {
    Impl(gl::RenderResources r, gl::ScenePass s, gl::SkyPass k, gl::ParticlePass p, gl::UiPass u)
        : resources(std::move(r)),
          scene(std::move(s)),
          sky(std::move(k)),
          particles(std::move(p)),
          ui(std::move(u)) {}

    // Declared first, so it is destroyed last, after the passes.
    gl::RenderResources resources;
    gl::ScenePass scene;
    gl::SkyPass sky;
    gl::ParticlePass particles;
    gl::UiPass ui;
    DrawList drawList;
    gl::FrameView frame;
    UiCanvas canvas;
    FrameStats stats;
    // Set by the first submit whose handle finds no mesh and kept from then on, so a handle that
    // stays stale logs one line instead of one a frame.
    bool warnedAboutStaleMesh = false;
    // What the warm-up frames draw with, freed after the last of them.
    int framesBegun = 0;
    // Made once at creation and destroyed by the last warm-up step, so nothing after that step may
    // submit it.
    MeshHandle warmUpMesh;
};

namespace {

// A white dot whose alpha fades as the square of the distance left to the rim. Colour stays white
// even at alpha 0, so smooth filtering does not pull dark colour in at the edge.
Bitmap softDotBitmap() {
    constexpr int kSize = 64;
    Bitmap image = Bitmap::filled(kSize, kSize, {255, 255, 255, 0});
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Pixel centres are mapped to -1..1 across the image. At x = y = 31, d is (31.5 / 32 -
            // 1) = -0.0156 on both axes, its length 0.022, the falloff 0.978 and the alpha 244.
            // Corners lie farther than 1 from the centre, so the clamp gives them 0.
            const Vec2 d =
                (Vec2{static_cast<float>(x), static_cast<float>(y)} + 0.5f) / (kSize * 0.5f) - 1.0f;
            const float falloff = clamp01(1.0f - glm::length(d));
            image.set(x, y,
                      {255, 255, 255, static_cast<std::uint8_t>(std::round(255.0f * falloff * falloff))});
        }
    }
    return image;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::create(const RendererOptions& options) {
    std::optional<gl::ScenePass> scene = gl::ScenePass::create(options.shadowMapSize);
    std::optional<gl::SkyPass> sky = gl::SkyPass::create();
    std::optional<gl::ParticlePass> particles = gl::ParticlePass::create();
    std::optional<gl::UiPass> ui = gl::UiPass::create();
    if (!scene || !sky || !particles || !ui) {
        log::error("render: renderer not created, its shaders do not build in this context");
        return nullptr;
    }
    gl::RenderResources resources;
    // Uploaded only once all four passes exist, so a failed create returns before making these
    // textures.
    resources.white = gl::uploadTexture(Bitmap::filled(1, 1, {255, 255, 255, 255}), {});
    resources.softDot = gl::uploadTexture(softDotBitmap(), {.smooth = true, .repeat = false});
    auto impl = std::make_unique<Impl>(std::move(resources), std::move(*scene), std::move(*sky),
                                       std::move(*particles), std::move(*ui));
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    auto renderer = std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
    renderer->createWarmUpResources();
    return renderer;
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here and not in the header, because unique_ptr can delete Impl only where Impl is a
// complete type.
Renderer::~Renderer() = default;

MeshHandle Renderer::createMesh(const MeshData& mesh) {
    // A mesh that passes meshProblem but has no indices is refused as well, with its own message.
    // Both cases return before the upload is counted.
    if (const std::string problem = meshProblem(mesh); !problem.empty() || mesh.indices.empty()) {
        log::error("render: mesh not created: " +
                   (problem.empty() ? std::string("it has no triangles") : problem));
        return {};
    }
    ++impl_->stats.uploads;
    impl_->stats.uploadedBytes += static_cast<std::int64_t>(mesh.vertexCount() * gl::kMeshVertexBytes +
                                                            mesh.indices.size() * sizeof(std::uint32_t));
    return impl_->resources.meshes.insert(gl::uploadMesh(mesh));
}

void Renderer::destroyMesh(MeshHandle mesh) {
    impl_->resources.meshes.erase(mesh);
}

TextureHandle Renderer::createTexture(const Bitmap& image, const TextureOptions& options) {
    if (image.empty()) {
        log::error("render: texture not created from an empty image");
        return {};
    }
    ++impl_->stats.uploads;
    impl_->stats.uploadedBytes += static_cast<std::int64_t>(image.pixels().size());
    return impl_->resources.textures.insert(gl::uploadTexture(image, options));
}

TextureHandle Renderer::createCubeMap(const std::array<Bitmap, 6>& faces) {
    std::optional<gl::GpuTexture> cube = gl::uploadCubeMap(faces);
    // Faces that uploadCubeMap turns down give an empty handle.
    if (!cube) return {};
    return impl_->resources.textures.insert(std::move(*cube));
}

void Renderer::destroyTexture(TextureHandle texture) {
    impl_->resources.textures.erase(texture);
}

std::optional<glm::ivec2> Renderer::textureSize(TextureHandle texture) {
    const gl::GpuTexture* found = impl_->resources.textures.find(texture);
    if (!found) return std::nullopt;
    return glm::ivec2{found->width, found->height};
}

void Renderer::createWarmUpResources() {
    Impl& r = *impl_;
    r.warmUpMesh = createMesh(makeCube());
}

// Draws one prepared frame through the ordinary submit and drawFrame path. It borrows the live
// frame view, so the caller's camera, light, fog and sky are set aside first and put back after.
// beginFrame drops the leftover submissions and the counts; the picture itself is cleared away
// when endFrame draws the real frame.
void Renderer::warmUp(int step) {
    Impl& r = *impl_;
    const gl::FrameView kept = r.frame;
    gl::WarmUpFrame w = gl::warmUpFrame(step, kept.width, kept.height);
    r.frame = w.frame;
    for (const auto& [material, model] : w.items) submit(r.warmUpMesh, material, model);
    r.particles.add(w.particles, w.particleStyle);
    drawFrame();
    r.frame = kept;
    // Steps count from 0, so this is the last one, and the cube is not needed again.
    if (step + 1 == gl::kWarmUpSteps) destroyMesh(r.warmUpMesh);
}

void Renderer::beginFrame(int viewportWidth, int viewportHeight) {
    Impl& r = *impl_;
    // At least one pixel each way, so a window shrunk to 0 by 0 still has a usable aspect ratio
    // and a buffer to read back.
    r.frame.width = std::max(viewportWidth, 1);
    r.frame.height = std::max(viewportHeight, 1);
    r.drawList.clear();
    r.particles.clear();
    r.ui.clear();
    // The first frame is the window's first picture and waits for nothing more.
    const int step = r.framesBegun - 1;
    // The first call has step -1 and skips this; the next kWarmUpSteps calls run steps 0, 1, 2 and
    // so on, one a frame, which spreads the cost.
    if (step >= 0 && step < gl::kWarmUpSteps) {
        warmUp(step);
        r.drawList.clear();
        r.particles.clear();
    }
    // Stops at kWarmUpSteps + 1, where step is already out of range, so the counter cannot
    // overflow in a long run.
    if (r.framesBegun <= gl::kWarmUpSteps) ++r.framesBegun;
    // Cleared last, so that warm-up draws do not show in the caller's numbers. Uploads made before
    // beginFrame are dropped from the count too.
    r.stats = {};
}

void Renderer::setCamera(const CameraView& camera) {
    impl_->frame.camera = camera;
}
void Renderer::setLight(const SunLight& light) {
    impl_->frame.light = light;
}
void Renderer::setAmbient(const AmbientLight& ambient) {
    impl_->frame.ambient = ambient;
}
void Renderer::setFog(const FogSettings& fog) {
    impl_->frame.fog = fog;
}
void Renderer::setSky(const Sky& sky) {
    impl_->frame.sky = sky;
}
void Renderer::setUiCanvas(const UiCanvas& canvas) {
    impl_->canvas = canvas;
}

void Renderer::submit(MeshHandle mesh, const Material& material, const Mat4& model) {
    const gl::GpuMesh* gpu = impl_->resources.meshes.find(mesh);
    if (!gpu) {
        ++impl_->stats.skippedItems;
        if (!impl_->warnedAboutStaleMesh) {
            log::error("render: a draw with an empty or destroyed mesh handle was skipped (reported once)");
            impl_->warnedAboutStaleMesh = true;
        }
        return;
    }
    // The mesh's bounding sphere is moved to world space here, once per submission, for the
    // culling in drawFrame.
    impl_->drawList.add(mesh, material, model, transformSphere(gpu->bounds, model));
}

void Renderer::submitParticles(std::span<const Particle> particles, const ParticleStyle& style) {
    impl_->particles.add(particles, style);
}

void Renderer::submitUiQuad(const UiQuad& quad) {
    impl_->ui.add(quad);
}

FrameStats Renderer::endFrame() {
    drawFrame();
    return impl_->stats;
}

// Runs for warm-up and real frames alike. The matrices come first because the shadow view and both
// frusta are worked out from the frame view that holds them.
void Renderer::drawFrame() {
    Impl& r = *impl_;
    gl::FrameView& frame = r.frame;
    frame.view = viewMatrix(frame.camera);
    frame.projection = projectionMatrix(frame.camera, frame.aspect());
    frame.viewProjection = frame.projection * frame.view;
    frame.shadow = r.scene.shadowViewFor(frame);
    const Frustum view = Frustum::fromMatrix(frame.viewProjection);
    const std::optional<Frustum> shadowVolume =
        frame.shadow ? std::optional(Frustum::fromMatrix(frame.shadow->lightViewProjection)) : std::nullopt;
    // Without a shadow the list gets a null volume and a distance of 0. The pointer refers to a
    // local, so it is good only for this call.
    r.drawList.build(frame.camera.position, view, shadowVolume ? &*shadowVolume : nullptr,
                     frame.shadow ? frame.light.shadowDistance : 0.0f);
    r.stats.culledItems = static_cast<int>(r.drawList.culledCount());

    // Set afresh each frame, so drawing does not depend on the state the previous frame's passes
    // or other GL code left behind.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // our triangles wind clockwise seen from the front
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);

    r.scene.prepare(r.drawList, frame, r.resources, r.stats);
    const Vec3 clear = frame.sky.horizon;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // glClear leaves the depth buffer untouched while depth writes are masked, so they must be on
    // before it, whatever an earlier pass set.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    r.scene.drawOpaque(r.drawList, frame, r.resources, r.stats);
    r.sky.draw(frame, r.resources, r.stats);
    r.scene.drawTransparent(r.drawList, frame, r.resources, r.stats);
    r.particles.draw(frame, r.resources, r.stats);
    r.ui.draw(r.canvas, r.resources, r.stats);
    // With no vertex array bound, a later index buffer binding cannot alter the one drawn last.
    glBindVertexArray(0);
}

// Reads the framebuffer bound for reading at the size given to the last beginFrame. Call it after
// endFrame and before the window swaps, since a swap leaves the back buffer undefined.
Bitmap Renderer::readPixels() const {
    const int w = impl_->frame.width;
    const int h = impl_->frame.height;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    Bitmap image(w, h);
    const std::span<std::uint8_t> pixels = image.mutablePixels();
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // OpenGL returns the bottom row first, so rows are copied in reverse: with h = 3, output row 0
    // comes from row 2.
    for (int y = 0; y < h; ++y)
        std::copy_n(&bottomUp[static_cast<std::size_t>(h - 1 - y) * row], row,
                    &pixels[static_cast<std::size_t>(y) * row]);
    return image;
}

bool Renderer::screenshot(const std::string& path) const {
    return savePng(path, readPixels());
}

}  // namespace engine
