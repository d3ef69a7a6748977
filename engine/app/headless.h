#pragma once
// The headless runner: the engine loop with a fixed frame delta and no window, as fast as the
// machine allows, for a number of frames, run-clock seconds, or until a condition holds.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/scene/scene.h"

namespace engine {

struct HeadlessLimits {
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::function<bool()> until;  // checked after each frame
};

// Runs frames; returns the number run.
int64_t runHeadless(Scene& scene, float dt, const HeadlessLimits& limits);

}  // namespace engine
