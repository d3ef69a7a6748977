#pragma once
// Software GL (Mesa's llvmpipe, our stand-in for a low-end phone GPU) compiles machine code for
// each shader program and pipeline state the first time a draw uses them, 5 to 20 ms each; left
// alone, they all land in the first frame that shows a shadowed course, a transparent part and
// particles. The warm-up frames draw the combinations courses use once, a few in each of
// the frames that follow the first (a loading screen), with specks of geometry that the frame's
// own clear wipes before anything is shown.
#include <array>
#include <utility>
#include <vector>

#include "engine/render/frame_view.h"
#include "engine/render/material.h"
#include "engine/render/overlay.h"

namespace engine::gl {

// Shadows off, then on: the two steps cover the lit variants of untextured surfaces, opaque and
// transparent; both gradient skies and both particle blends come round with them. Textured
// surfaces and cube-map skies are left to build on first use: courses are coloured and patterned
// under gradient skies, and each program the driver holds costs it one to two megabytes of heap.
inline constexpr int kWarmUpSteps = 2;

struct WarmUpFrame {
    FrameView frame;
    std::vector<std::pair<Material, Mat4>> items;
    ParticleStyle particleStyle;
    std::array<Particle, 1> particles;
};

// The synthetic frame of `step` for a viewport of the given size.
WarmUpFrame warmUpFrame(int step, int width, int height);

}  // namespace engine::gl
