/*
 * Adds the routine, tween and animation services to a scene, in that order.
 */
#include "engine/anim/animation.h"

#include "engine/scene/scene.h"

namespace engine {

void addAnimationServices(Scene& scene) {
    scene.addService<Routines>();
    scene.addService<Tweens>();
    scene.addService<AnimationSystem>();
}

}  // namespace engine
