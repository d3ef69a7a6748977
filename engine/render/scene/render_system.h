#pragma once
// The render system: in the render phase it walks the active nodes and draws the frame through
// the renderer it is given: every MeshRenderer at its world matrix, the main camera with its sky
// box, the sun, the fog, the particles, then the UI draw list on top (canvas scaled to the
// viewport, image textures uploaded once and again only when they change). It only collects and
// draws: the animation system has already moved the animated nodes and stepped the particles.
#include <memory>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/base/math.h"
#include "engine/render/environment.h"
#include "engine/render/renderer.h"
#include "engine/scene/system.h"

namespace engine {
class Scene;
class Node;
}  // namespace engine

namespace engine::render {

class Camera;
class GpuCache;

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

    void render(Scene& scene) override;
    void shutdown(Scene& scene) override;

private:
    struct Frame;
    void collect(Node& node, const Mat4& parentWorld, Frame& frame);
    void applyEnvironment(const Frame& frame);
    void submitUi();

    Scene& scene_;
    Renderer* renderer_ = nullptr;
    glm::ivec2 viewport_{540, 960};
    std::unique_ptr<GpuCache> cache_;
    std::vector<ParticleSystem::Shown> shownScratch_;
    std::vector<Particle> particleScratch_;
    FrameStats stats_;
};

}  // namespace engine::render
