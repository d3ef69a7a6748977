/*
 * Draws a frame in two stages: a walk over the node tree gathers parts, cameras, a light, fogs and
 * particle systems into a Frame, then these are submitted between beginFrame and endFrame. The
 * walk has to finish first, because the camera may sit anywhere in the tree and decides the sky,
 * the fog and the screen scale that shapes are prepared with. Meshes and textures come from the
 * GPU cache, which is tied to the current renderer and swept once the frame has ended.
 */
#include "engine/render/scene/render_system.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/particle_system.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/drawn_shape.h"
#include "engine/render/scene/gpu_cache.h"
#include "engine/render/scene/lights.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"

namespace engine::render {
namespace {

Material toMaterial(const SurfaceMaterial& m, TextureHandle texture) {
    Material out;
    out.colour = m.colour;
    out.texture = texture;
    out.emission = m.emission;
    // An alpha below 1 is enough by itself: the colour field can set 0.5 without touching the
    // flag, and the part must still be drawn as transparent.
    out.transparent = m.transparent || m.colour.a < 1.0f;
    out.pattern = m.pattern;
    out.secondColour = m.secondColour;
    out.patternScale = m.patternScale;
    out.specular = m.specular;
    out.castsShadow = m.castShadows;
    return out;
}

// How many times smaller a quad's image may be uploaded: a quad that shows its image at half size
// or less only ever samples the second mipmap level or smaller ones (up to a quarter). What is
// uploaded is then drawn at more than half its size, where linear filtering alone holds up: UI
// textures have no mipmaps.
int reductionFor(const ui::UiQuad& quad) {
    // A quad without an image has nothing to reduce, and the lines below read the image's size.
    if (!quad.texture) return 1;
    // Texels the quad covers, not the whole image: u from 0.25 to 0.75 of a 256 wide image is 128.
    // The absolute value lets a flipped rectangle count the same.
    const Vec2 texels{std::abs(quad.uvRect.z - quad.uvRect.x) * static_cast<float>(quad.texture->width()),
                      std::abs(quad.uvRect.w - quad.uvRect.y) * static_cast<float>(quad.texture->height())};
    // Measured along the edges from corner 0, so a rotated quad keeps its true width and height.
    const Vec2 pixels{glm::distance(quad.corners[0], quad.corners[1]),
                      glm::distance(quad.corners[0], quad.corners[3])};
    // The axis shown at the larger scale decides, so neither axis loses detail it needs. At least
    // one texel is assumed, which keeps an empty uv rectangle from dividing by zero.
    const float density = std::max(pixels.x / std::max(texels.x, 1.0f), pixels.y / std::max(texels.y, 1.0f));
    // With 100 pixels over 256 texels the density is 0.39: doubling gives 0.78, so 2 is accepted,
    // and 4 would give 1.56, so it stops there. A density of 0.25 or less reaches the limit of 4.
    int reduction = 1;
    while (reduction < 4 && density * static_cast<float>(reduction * 2) <= 1.0f) reduction *= 2;
    return reduction;
}

// Applied right to left: scale, then rotation, then translation, so a node's scale does not
// stretch its own offset.
Mat4 localMatrix(const Node& node) {
    return glm::translate(Mat4(1), node.localPosition()) * glm::mat4_cast(node.localRotation()) *
           glm::scale(Mat4(1), node.localScale());
}

}  // namespace

// What one walk found. It holds plain pointers into the scene and is meant to live for a single
// render call, during which those components must stay alive.
struct RenderSystem::Frame {
    struct Item {
        const MeshRenderer* renderer;
        Mat4 world;
    };
    std::vector<Item> items;
    Camera* firstCamera = nullptr;
    Camera* markedMain = nullptr;
    const render::DirectionalLight* light = nullptr;
    std::vector<const Fog*> fogs;
    std::vector<const ParticleSystem*> particleSystems;

    // Null when no active camera was collected; the callers then use a default CameraView.
    Camera* camera() const { return markedMain ? markedMain : firstCamera; }
};

RenderSystem::RenderSystem(Scene& scene) : scene_(scene) {}
RenderSystem::~RenderSystem() = default;

void RenderSystem::setTarget(Renderer* renderer, glm::ivec2 viewport) {
    // The cache holds a reference to its renderer, so it goes before the pointer is replaced and
    // while the old renderer still exists. Passing the same renderer with a new viewport keeps
    // everything uploaded.
    if (renderer != renderer_) cache_.reset();
    renderer_ = renderer;
    viewport_ = viewport;
    if (renderer_ && !cache_) cache_ = std::make_unique<GpuCache>(*renderer_);
}

// Searches the tree itself instead of using a collected Frame, so it can be asked between frames;
// null when no camera is active.
Camera* RenderSystem::mainCamera() const {
    Camera* first = nullptr;
    for (Camera* camera : scene_.root().getComponentsInChildren<Camera>()) {
        if (!camera->isActiveAndEnabled()) continue;
        if (camera->main) return camera;
        if (!first) first = camera;
    }
    return first;
}

void RenderSystem::collect(Node& node, const Mat4& parentWorld, Frame& frame) {
    // What is destroyed this frame is not drawn in it (a won piece, a closed screen's props).
    if (!node.activeInHierarchy() || node.destroyRequested()) return;
    // World matrices are built on the way down, so returning early above leaves out the whole
    // subtree as well.
    const Mat4 world = parentWorld * localMatrix(node);
    for (const auto& component : node.components()) {
        Component* c = component.get();
        if (!c->isActiveAndEnabled()) continue;
        if (auto* mesh = dynamic_cast<MeshRenderer*>(c)) {
            frame.items.push_back({mesh, world});
        } else if (auto* camera = dynamic_cast<Camera*>(c)) {
            // Nodes are visited before their children, so the first in that order wins, both here
            // and among the cameras marked main.
            if (!frame.firstCamera) frame.firstCamera = camera;
            if (camera->main && !frame.markedMain) frame.markedMain = camera;
        } else if (auto* light = dynamic_cast<render::DirectionalLight*>(c)) {
            if (!frame.light) frame.light = light;
        } else if (auto* fog = dynamic_cast<Fog*>(c)) {
            frame.fogs.push_back(fog);
        } else if (auto* particles = dynamic_cast<ParticleSystem*>(c)) {
            if (particles->particleCount() > 0) frame.particleSystems.push_back(particles);
        }
    }
    for (const auto& child : node.children()) collect(*child, world, frame);
}

void RenderSystem::applyEnvironment(const Frame& frame) {
    Renderer& r = *renderer_;
    Camera* camera = frame.camera();
    r.setCamera(camera ? camera->view() : engine::CameraView{});

    std::shared_ptr<const SkyBox> skyBox = camera ? camera->skyBox() : nullptr;
    // From here on there is a sky box even without a camera, which the ambient light and the fog
    // colour below rely on.
    if (!skyBox) skyBox = SkyBox::preset("day");
    Sky sky = skyBox->gradientSettings();
    if (sky.mode == SkyMode::CubeMap) {
        sky.cubeMap = cache_->cubeMap(skyBox);
        // Without a usable cube map the sky is drawn as a gradient from the colours the sky box
        // carries.
        if (sky.cubeMap.empty()) sky.mode = SkyMode::Gradient;
    }
    // Only the drawn background turns flat; the ambient light still comes from the sky box.
    if (camera && camera->clearMode == ClearMode::SolidColour) {
        sky = Sky{};
        sky.top = sky.horizon = sky.bottom = Vec3(camera->clearColour);
    }
    r.setSky(sky);
    r.setAmbient(skyBox->ambient());

    engine::SunLight sun;
    if (frame.light) {
        const render::DirectionalLight& l = *frame.light;
        sun.direction = l.node().forward();
        sun.colour = l.colour;
        sun.intensity = l.intensity;
        sun.shadows = l.shadows;
        sun.shadowDistance = l.shadowDistance;
        sun.shadowStrength = l.shadowStrength;
    } else {
        // The sun is sent even when the scene has none, at zero intensity, so the light of an
        // earlier frame does not linger.
        sun.intensity = 0;
        sun.shadows = false;
    }
    r.setLight(sun);

    const Fog* fog = nullptr;
    for (const Fog* f : frame.fogs)
        if (camera && &f->node() == &camera->node()) fog = f;
    if (!fog && !frame.fogs.empty()) fog = frame.fogs.front();
    engine::FogSettings settings;
    settings.enabled = fog != nullptr;
    if (fog) {
        const bool solid = camera && camera->clearMode == ClearMode::SolidColour;
        // Over a solid background sky.horizon is the clear colour set above, so far parts fade
        // into what is really behind them.
        settings.colour = fog->colour.value_or(solid ? sky.horizon : skyBox->fogColour());
        settings.start = fog->start;
        settings.end = fog->end;
    }
    r.setFog(settings);
}

void RenderSystem::submitUi() {
    auto* ui = scene_.service<ui::UiSystem>();
    if (!ui) return;
    // UI quads come in the input system's screen pixels; mapping that screen onto the viewport
    // keeps the canvas fitted even when the two disagree.
    const Vec2 screen = ui->screenSize();
    renderer_->setUiCanvas({0, screen.x, 0, screen.y});
    for (const ui::UiQuad& quad : ui->buildDrawList()) {
        UiQuad out;
        out.corners = quad.corners;
        out.uvRect = quad.uvRect;
        out.colour = quad.colour;
        out.texture = cache_->texture(quad.texture, {.smooth = true, .repeat = false, .mipmaps = false},
                                      reductionFor(quad));
        out.clipped = quad.clipped;
        out.clipRect = quad.clipRect;
        renderer_->submitUiQuad(out);
    }
}

void RenderSystem::render(Scene& scene) {
    if (!renderer_) return;
    Frame frame;
    collect(scene.root(), Mat4(1), frame);

    Renderer& r = *renderer_;
    r.beginFrame(viewport_.x, viewport_.y);
    applyEnvironment(frame);
    Resources& resources = scene.resources();
    const Camera* camera = frame.camera();
    const ScreenScale screen = ScreenScale::of(camera ? camera->view() : engine::CameraView{}, viewport_.y);
    for (const Frame::Item& item : frame.items) {
        const MeshRenderer& m = *item.renderer;
        DrawnShape drawn;
        MeshHandle mesh;
        if (m.meshData()) {
            // Handed-over geometry wins over the shape and is drawn at the node's own matrix.
            // Otherwise drawnShape supplies both the matrix and the shape, and its shape, not the
            // authored one, is the cache key.
            mesh = cache_->mesh(m.meshData());
            drawn.model = item.world;
        } else {
            drawn = drawnShape(m.shape, item.world, screen);
            mesh = cache_->mesh(drawn.shape, resources);
        }
        if (mesh.empty()) continue;
        const TextureHandle texture =
            m.material.texture.empty() ? TextureHandle{} : cache_->texture(m.material.texture, resources);
        r.submit(mesh, toMaterial(m.material, texture), drawn.model);
    }
    for (const ParticleSystem* p : frame.particleSystems) {
        // Both scratch lists are members so that their memory is reused from one system and frame
        // to the next.
        shownScratch_.clear();
        p->appendShown(shownScratch_);
        particleScratch_.clear();
        for (const ParticleSystem::Shown& shown : shownScratch_)
            particleScratch_.push_back(
                {.position = shown.position, .size = shown.size, .colour = shown.colour});
        r.submitParticles(particleScratch_, {.additive = p->settings.additive});
    }
    submitUi();
    stats_ = r.endFrame();
    // Sweeping waits until endFrame has returned, so no copy is freed while the frame that uses it
    // is still being put together.
    cache_->sweep();
}

void RenderSystem::shutdown(Scene&) {
    cache_.reset();
}

}  // namespace engine::render
