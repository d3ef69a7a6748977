#pragma once
// The windowed runner: the engine loop in an SDL window with an OpenGL context, at the real
// frame delta, with live input and the application's pause and resume notifications.
//
// The window opens at 540 × 960 and can be resized; the portrait canvas is fitted to whatever
// size it has. The mouse drives the primary pointer (touch 0), the first finger of a touch
// screen does the same, keys are fed by their lower-case SDL names ("space", "escape", "a").
// Minimising the window or the application going to the background pauses the scene
// (Scene::applicationPause(true)) and stops frames until it comes back.
#include <functional>

#include "engine/app/options.h"
#include "engine/scene/scene.h"

namespace engine {

namespace render {
class RenderSystem;
}

// The scene's render system; added (at the end of the frame order) when the runtime did not
// install one.
render::RenderSystem& renderSystemOf(Scene& scene);

// Runs until the window is closed or `until` holds (checked after each frame). With
// `--screenshot FILE` the PNG of frame `--screenshot-frame` is written and the run ends there
// (without a display and with no video driver chosen, it is drawn with SDL's offscreen driver).
// Returns the exit code: 0, or 1 (with a log line saying why) when no window or no OpenGL
// context can be had or the screenshot cannot be written.
// `onReportKey` runs when the player presses F9 (the key does not reach the game).
int runWindowed(Scene& scene, const RunOptions& options, const std::function<bool()>& until = {},
                const std::function<void()>& onReportKey = {});

}  // namespace engine
