#pragma once
// Engine systems (physics, tweens, routines, input, UI, rendering, audio, stored settings) plug
// into the frame loop at fixed points. Within one point they run in the order they were added.
namespace engine {

class Scene;

class System {
public:
    virtual ~System() = default;
    // After the physics-step hooks of one fixed step.
    virtual void physicsStep(Scene&) {}
    // Input sampling and UI pointer handling, before the per-frame hooks.
    virtual void input(Scene&) {}
    // After the per-frame hooks and before the late per-frame hooks: routines, frame tweens,
    // animators and particles.
    virtual void afterUpdate(Scene&) {}
    virtual void render(Scene&) {}
    // After deferred destruction at the end of the frame.
    virtual void endFrame(Scene&) {}
    virtual void applicationPause(Scene&, bool /*paused*/) {}
    // The scene is shutting down: its nodes are already gone.
    virtual void shutdown(Scene&) {}
};

}  // namespace engine
