#pragma once
// The jolt of a "broken" death: the lens alone shakes for a moment while the camera rig pulls
// back, so the break is felt without moving what the controllers tween.
#include "engine/scene/node.h"

namespace game {

void BreakJolt(engine::Node& camera);

}  // namespace game
