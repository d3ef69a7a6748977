/*
 * Starts a 0.35 s position shake on the given node and records it in the trace with the node's
 * name; the zero z strength leaves depth unshaken.
 */
#include "game/play/BreakJolt.h"

#include "engine/anim/tween_targets.h"
#include "engine/base/trace.h"

namespace game {

namespace {

constexpr float kJoltSeconds = 0.35f;
constexpr engine::Vec3 kJoltStrength{0.16f, 0.16f, 0.0f};  // metres, across the view
constexpr int kJoltVibrato = 24;

}  // namespace

void BreakJolt(engine::Node& camera) {
    engine::tween::shakePosition(camera, kJoltSeconds, kJoltStrength, kJoltVibrato);
    engine::trace::record("effect", {{"name", "jolt"}, {"node", camera.name()}, {"seconds", kJoltSeconds}});
}

}  // namespace game
