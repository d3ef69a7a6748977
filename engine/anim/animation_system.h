#pragma once
// The animation system advances the node animators and then the particle systems that are
// enabled, after the frame tweens and before the late per-frame hooks, on game time. Rendering
// only draws the poses and particles it leaves, so headless runs simulate exactly what windowed
// runs show. The components enrol themselves when they are enabled: the system must be in the
// scene before them (addAnimationServices adds it with the other animation services).
#include <vector>

#include "engine/scene/handles.h"
#include "engine/scene/system.h"

namespace engine {

class Animator;
class ParticleSystem;

class AnimationSystem : public System {
public:
    void afterUpdate(Scene& scene) override;
    void shutdown(Scene& scene) override;

    void add(Animator& animator);
    void remove(Animator& animator);
    void add(ParticleSystem& system);
    void remove(ParticleSystem& system);

private:
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<ParticleSystem>> particleSystems_;
};

}  // namespace engine
