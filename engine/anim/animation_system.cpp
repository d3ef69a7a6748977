/*
 * Steps the enabled animators and then the particle systems on each afterUpdate, from two lists of
 * references that components join and leave through add and remove. Both lists share the helpers
 * below, which also drop entries whose object has gone.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

template <class T>
void addOnce(std::vector<Ref<T>>& list, T& item) {
    // Enrolling twice keeps one entry; a second would step the item twice a frame.
    for (const Ref<T>& r : list)
        if (r.get() == &item) return;
    list.emplace_back(&item);
}

template <class T>
void removeFrom(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&item](const Ref<T>& r) { return r.get() == &item || !r; });
}

// Hooks may enable or disable others while a list is stepped: step a snapshot, skip what stopped.
template <class T, class Fn>
void forEachLive(std::vector<Ref<T>>& list, Fn&& fn) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    const std::vector<Ref<T>> snapshot = list;
    for (const Ref<T>& r : snapshot)
        if (T* item = r.get(); item && item->isActiveAndEnabled()) fn(*item);
}

}  // namespace

void AnimationSystem::add(Animator& animator) {
    addOnce(animators_, animator);
}
void AnimationSystem::remove(Animator& animator) {
    removeFrom(animators_, animator);
}
void AnimationSystem::add(ParticleSystem& system) {
    addOnce(particleSystems_, system);
}
void AnimationSystem::remove(ParticleSystem& system) {
    removeFrom(particleSystems_, system);
}

void AnimationSystem::afterUpdate(Scene& scene) {
    const float dt = scene.time().frameDeltaTime;
    // A particle system enabled by an animator's event is enrolled before the second list is
    // copied, so it already steps this frame.
    forEachLive(animators_, [dt](Animator& a) { a.advance(dt); });
    forEachLive(particleSystems_, [dt](ParticleSystem& p) { p.simulate(dt); });
}

void AnimationSystem::shutdown(Scene&) {
    animators_.clear();
    particleSystems_.clear();
}

}  // namespace engine
