#pragma once
// What the water pieces look like around their solid course, in the theme of their stretch of
// the ramp: the props on mounds beside the islands (palms, coral, harbour lamps with their
// cargo), light shoals under the islands that the sea's transparency shows, posts under
// boardwalks and rails, buoys, and the finish with its beacon, pad, viewpoint and celebration.
#include "engine/base/math.h"
#include "tools/levelgen/nodes.h"
#include "tools/watergen/water_definitions.h"

namespace watergen {

using levelgen::Json;

// The theme's prop on a mound standing in the water at `foot` (piece frame, at the sea's
// surface), leaning or turned by `lean` degrees, about `height` metres tall: a palm, a cluster of
// coral, or a harbour lamp with crates and a barrel.
Json islandProp(const WaterTheme& theme, int index, engine::Vec3 foot, float lean, float height);
// A shallow light disc under the surface around an island.
Json shoal(const WaterTheme& theme, const std::string& name, engine::Vec3 centre, engine::Vec2 size);
// A round wooden post from `top` down into the sea.
Json post(const WaterTheme& theme, const std::string& name, engine::Vec3 top, float seaY);
// A buoy bobbing beside a boardwalk.
Json buoy(const WaterTheme& theme, const std::string& name, engine::Vec3 at);

// "GameWin" at the finish pad `at`: child 0 the idle beacon, 1 the pad, 2 "CameraPoint_Win",
// 3 "BallWin", 4 the celebration shown at the win, 5 the "Win" trigger.
Json finish(const WaterTheme& theme, engine::Vec3 at);

}  // namespace watergen
