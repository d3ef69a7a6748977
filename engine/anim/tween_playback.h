#pragma once
// Reading start values and applying progress, for every kind of target but sequences.
#include "engine/anim/tween_entry.h"

namespace engine {

// Reads the target's current value as the start of the tween.
void beginTween(TweenEntry& e);
// Writes the value at eased progress p (0 = start, 1 = end; beyond both for overshooting curves).
// For a shake p is the normalised time of the shake.
void applyProgress(TweenEntry& e, float p);
// Offset of a shake from its start position at normalised time t (caches the current swing).
Vec3 shakeOffset(TweenEntry& e, float t);

}  // namespace engine
