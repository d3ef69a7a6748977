#pragma once
// The animation services of a scene, added in the frame order the engine promises: routines
// resume before the frame tweens advance, and animators and particles step after both.
#include "engine/anim/animation_system.h"
#include "engine/anim/routines.h"
#include "engine/anim/tween_targets.h"
#include "engine/anim/tweens.h"

namespace engine {

class Scene;

void addAnimationServices(Scene& scene);

}  // namespace engine
