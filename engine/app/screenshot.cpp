/*
 * Runs a headless scene up to one chosen frame, drawing into a hidden window, and reads that
 * frame's pixels back. renderHeadlessScreenshot() owns the context and the renderer for the length
 * of the call and lends the renderer to the scene's render system. runHeadlessScreenshot() wraps
 * it for the command line and turns the result into a log line and an exit code.
 */
#include "engine/app/screenshot.h"

#include <cstdlib>

#include "engine/app/windowed.h"
#include "engine/base/log.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/render_system.h"

namespace engine {
namespace {

// SDL's offscreen driver needs no display; when it is missing from this SDL build, a display
// (Xvfb) is the way left.
std::unique_ptr<GlContext> offscreenContext(int width, int height) {
    const GlContextOptions hidden{.title = "altrix", .width = width, .height = height, .hidden = true};
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    // A driver chosen in the environment is used as it is, with no second attempt.
    if (chosen && *chosen) return GlContext::create(hidden);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (auto context = GlContext::create(hidden)) return context;
    // SDL reads this variable when it picks a driver, so leaving it set would make the attempt on
    // a display ask for the offscreen driver again.
    unsetenv("SDL_VIDEODRIVER");
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return GlContext::create(hidden);
    return nullptr;
}

}  // namespace

ScreenshotResult renderHeadlessScreenshot(Scene& scene, const ScreenshotRequest& request,
                                          const std::function<bool()>& until) {
    ScreenshotResult result;
    auto context = offscreenContext(request.width, request.height);
    if (!context) {
        result.status = ScreenshotResult::Status::NoGraphics;
        result.error =
            "no OpenGL context can be created (neither SDL's offscreen driver nor a display works)";
        return result;
    }
    // Declared after the context so that it is destroyed first, while its OpenGL context still
    // exists.
    auto renderer = Renderer::create();
    if (!renderer) {
        result.error = "the renderer cannot run on " + context->description();
        return result;
    }
    render::RenderSystem& renderSystem = renderSystemOf(scene);
    renderSystem.setTarget(renderer.get(), {context->drawableWidth(), context->drawableHeight()});
    for (;;) {
        const int64_t frame = scene.time().frameCount;
        // Frame numbers only rise, so a frame already passed would never come up and the loop
        // could go on without end.
        if (frame > request.frame) {
            result.error = "the run is already past frame " + std::to_string(request.frame);
            break;
        }
        scene.frame(request.dt);
        // Tested before `until`, so a run that ends on the requested frame still gives its
        // picture.
        if (frame == request.frame) {
            result.image = renderer->readPixels();
            if (!request.path.empty() && !savePng(request.path, result.image))
                result.error = "the screenshot cannot be written to " + request.path;
            else
                result.status = ScreenshotResult::Status::Taken;
            break;
        }
        if (until && until()) {
            result.error = "the run ended at frame " + std::to_string(frame) +
                           ", before the screenshot frame " + std::to_string(request.frame);
            break;
        }
    }
    // The render system outlives this call but the renderer does not, so its pointer is taken back
    // before returning.
    renderSystem.setTarget(nullptr, renderSystem.viewport());
    return result;
}

int runHeadlessScreenshot(Scene& scene, const RunOptions& options, const std::function<bool()>& until) {
    const ScreenshotRequest request{
        .path = options.screenshot, .frame = options.screenshotFrame, .dt = static_cast<float>(options.dt)};
    const ScreenshotResult result = renderHeadlessScreenshot(scene, request, until);
    if (result.status != ScreenshotResult::Status::Taken) {
        log::error("screenshot failed: " + result.error);
        return 1;
    }
    log::info("screenshot of frame " + std::to_string(request.frame) + " written to " + request.path);
    return 0;
}

}  // namespace engine
