#pragma once
#include <cstdint>

namespace engine {

// Clocks of the engine loop. Game time is scaled by timeScale; the run clock (unscaled) counts
// real frame time and is what automation measures.
struct FrameTime {
    static constexpr float kFixedDelta = 0.02f;
    static constexpr float kMaximumDelta = 1.0f / 3.0f;

    float deltaTime = 0;          // scaled; the fixed step while physics-step hooks run
    float frameDeltaTime = 0;     // scaled frame delta, also inside physics steps
    float unscaledDeltaTime = 0;  // clamped real delta
    double time = 0;              // game time since start
    double unscaledTime = 0;      // run clock since start
    float timeScale = 1;
    int64_t frameCount = 0;  // number of the frame being run (the first frame is 0)
    int64_t physicsStepCount = 0;
    bool inPhysicsStep = false;
};

}  // namespace engine
