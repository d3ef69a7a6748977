#pragma once
// What the bot's watches share about the lane: where the ball's centre rides and directions along
// the floor.
#include "engine/base/math.h"

namespace game::bot {

// The ball's centre above the floor it rolls on.
inline constexpr float kBallHeight = 0.55f;

// A direction along the floor: the vector without its height, of unit length.
inline engine::Vec3 FloorDirection(engine::Vec3 v) {
    return engine::normalized(engine::Vec3{v.x, 0, v.z});
}

}  // namespace game::bot
