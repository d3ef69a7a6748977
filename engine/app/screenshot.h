#pragma once
// Screenshots of headless runs: the same fixed-delta frames as any headless run, drawn into a
// hidden window of an offscreen OpenGL context (SDL's offscreen driver, so no X server is
// needed; an X display such as Xvfb is tried when that driver is missing).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/app/options.h"
#include "engine/base/bitmap.h"
#include "engine/scene/scene.h"

namespace engine {

struct ScreenshotRequest {
    std::string path;   // "" keeps the image in memory only
    int64_t frame = 1;  // the frame number (the first frame is 0) whose picture is taken
    float dt = 1.0f / 60.0f;
    int width = 540;
    int height = 960;
};

struct ScreenshotResult {
    enum class Status { Taken, NoGraphics, Failed } status = Status::Failed;
    Bitmap image;
    std::string error;  // why, unless taken
};

// Runs frames up to and including `request.frame`, then reads that frame back and writes it.
// NoGraphics when no OpenGL context can be created at all; Failed when the renderer cannot be
// built, `until` ends the run first or the file cannot be written.
ScreenshotResult renderHeadlessScreenshot(Scene& scene, const ScreenshotRequest& request,
                                          const std::function<bool()>& until = {});

// `altrix --headless --screenshot FILE --screenshot-frame N`: the exit code, 0 once written,
// 1 with a clear error line otherwise.
int runHeadlessScreenshot(Scene& scene, const RunOptions& options, const std::function<bool()>& until = {});

}  // namespace engine
