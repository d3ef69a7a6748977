#pragma once
// The render system: in the render phase it walks the active nodes and draws the frame through
// the renderer it is given: every MeshRenderer at its world matrix, the main camera with its sky
// box, the sun, the fog, the particles, then the UI draw list on top (canvas scaled to the
// viewport, image textures uploaded once and again only when they change). After the per-frame
// hooks it steps particle systems and animators on game time, with or without a renderer, so
// headless runs simulate exactly what windowed runs show.
#include <memory>
#include <vector>

#include "engine/base/math.h"
#include "engine/render/environment.h"
#include "engine/render/renderer.h"
#include "engine/scene/handles.h"
#include "engine/scene/system.h"

namespace engine {
class Scene;
class Node;
}  // namespace engine

namespace engine::render {

class Animator;
class Camera;
class GpuCache;
class ParticleSystem;

class RenderSystem : public System {
public:
    explicit RenderSystem(Scene& scene);
    ~RenderSystem() override;

    // Draws each frame into `renderer` at a viewport of this many pixels; null stops drawing
    // and frees what was uploaded (call it before the renderer goes).
    void setTarget(Renderer* renderer, glm::ivec2 viewport);
    void setViewport(glm::ivec2 viewport) { viewport_ = viewport; }
    glm::ivec2 viewport() const { return viewport_; }
    Renderer* renderer() const { return renderer_; }
    // What the last drawn frame cost.
    const FrameStats& lastFrame() const { return stats_; }

    // The camera drawn through: the active one marked main, else the first active one found.
    Camera* mainCamera() const;

    void afterUpdate(Scene& scene) override;
    void render(Scene& scene) override;
    void shutdown(Scene& scene) override;

    // Called by the components when they are enabled and disabled.
    void addParticleSystem(ParticleSystem& system);
    void removeParticleSystem(ParticleSystem& system);
    void addAnimator(Animator& animator);
    void removeAnimator(Animator& animator);

private:
    struct Frame;
    void collect(Node& node, const Mat4& parentWorld, Frame& frame);
    void applyEnvironment(const Frame& frame);
    void submitUi();

    Scene& scene_;
    Renderer* renderer_ = nullptr;
    glm::ivec2 viewport_{540, 960};
    std::unique_ptr<GpuCache> cache_;
    std::vector<Ref<ParticleSystem>> particleSystems_;
    std::vector<Ref<Animator>> animators_;
    std::vector<Particle> particleScratch_;
    FrameStats stats_;
    bool adopted_ = false;
};

}  // namespace engine::render
