#include "engine/app/windowed.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/input/input.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/render_system.h"

namespace engine {

render::RenderSystem& renderSystemOf(Scene& scene) {
    if (auto* system = scene.service<render::RenderSystem>()) return *system;
    return scene.addService<render::RenderSystem>(scene);
}

namespace {

// Window events turned into what the engine sees: pointer and keys into Input (pixels of the
// drawable, origin bottom left), sizes, pause and quit.
class WindowEvents {
public:
    WindowEvents(Scene& scene, GlContext& context, render::RenderSystem& renderSystem,
                 std::function<void()> onReportKey)
        : scene_(scene),
          context_(context),
          renderSystem_(renderSystem),
          input_(scene.service<Input>()),
          onReportKey_(std::move(onReportKey)) {
        resized();
    }

    bool quit() const { return quit_; }
    bool paused() const { return paused_; }

    void poll() {
        followTextInput();
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
    }
    // While paused: sleep until something happens instead of spinning.
    void waitWhilePaused() {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 100)) handle(e);
    }

private:
    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                setPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                setPaused(false);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized();
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) setPaused(true);
                if (e.window.event == SDL_WINDOWEVENT_RESTORED) setPaused(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Touches arrive as finger events; SDL's mouse copies of them are dropped.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    press(fromWindow(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID && input_)
                    input_->move(fromWindow(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    release(fromWindow(e.button.x, e.button.y));
                break;
            case SDL_FINGERDOWN:
                if (!finger_) {
                    finger_ = e.tfinger.fingerId;
                    press(fromNormalised(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (finger_ == e.tfinger.fingerId && input_)
                    input_->move(fromNormalised(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (finger_ == e.tfinger.fingerId) {
                    finger_.reset();
                    release(fromNormalised(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F9) {
                    if (!e.key.repeat && onReportKey_) onReportKey_();
                } else if (!e.key.repeat && input_) {
                    input_->pressKey(keyName(e.key.keysym.sym));
                }
                break;
            case SDL_KEYUP:
                if (input_ && e.key.keysym.sym != SDLK_F9) input_->releaseKey(keyName(e.key.keysym.sym));
                break;
            case SDL_TEXTINPUT:
                if (input_) input_->typeText(e.text.text);
                break;
            case SDL_TEXTEDITING:
                if (input_) input_->compose(e.edit.text);
                break;
            default:
                break;
        }
    }

    // Text input (and with it a phone's on-screen keyboard and the input method) is on only
    // while a text field is focused; SDL starts with it on.
    void followTextInput() {
        const bool wanted = input_ && input_->textInputWanted();
        if (wanted == static_cast<bool>(SDL_IsTextInputActive())) return;
        if (wanted) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }

    void press(Vec2 p) {
        if (input_) input_->press(p);
    }
    void release(Vec2 p) {
        if (!input_) return;
        input_->move(p);
        input_->release();
    }

    void setPaused(bool on) {
        if (on == paused_) return;
        paused_ = on;
        scene_.applicationPause(on);
    }

    void resized() {
        drawable_ = {std::max(context_.drawableWidth(), 1), std::max(context_.drawableHeight(), 1)};
        SDL_GetWindowSize(context_.window(), &window_.x, &window_.y);
        window_ = glm::max(window_, glm::ivec2(1));
        renderSystem_.setViewport(drawable_);
        if (input_) input_->setScreenSize(Vec2(drawable_));
    }

    // Window points (top-left origin) in drawable pixels with the origin at the bottom left.
    Vec2 fromWindow(int x, int y) const {
        const Vec2 scale = Vec2(drawable_) / Vec2(window_);
        return {static_cast<float>(x) * scale.x, static_cast<float>(window_.y - y) * scale.y};
    }
    Vec2 fromNormalised(float x, float y) const {
        return {x * static_cast<float>(drawable_.x), (1.0f - y) * static_cast<float>(drawable_.y)};
    }

    static std::string keyName(SDL_Keycode key) {
        std::string name = SDL_GetKeyName(key);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return name;
    }

    Scene& scene_;
    GlContext& context_;
    render::RenderSystem& renderSystem_;
    Input* input_;
    std::function<void()> onReportKey_;
    glm::ivec2 drawable_{1, 1};
    glm::ivec2 window_{1, 1};
    std::optional<SDL_FingerID> finger_;
    bool quit_ = false;
    bool paused_ = false;
};

// What the frames of a run cost the driver on average, said at the end of the run: the figures
// that vertex and draw-call work is judged by.
class FrameCost {
public:
    void add(const FrameStats& stats) {
        ++frames_;
        total_.drawCalls += stats.drawCalls;
        total_.triangles += stats.triangles;
        total_.vertices += stats.vertices;
        total_.uploads += stats.uploads;
        total_.uploadedBytes += stats.uploadedBytes;
        total_.items += stats.items;
        total_.culledItems += stats.culledItems;
    }
    void report() const {
        if (frames_ == 0) return;
        const auto mean = [&](double total) { return std::lround(total / static_cast<double>(frames_)); };
        log::info("render: " + std::to_string(frames_) + " frames, on average " +
                  std::to_string(mean(total_.drawCalls)) + " draw calls, " +
                  std::to_string(mean(total_.vertices)) + " vertices, " +
                  std::to_string(mean(total_.triangles)) + " triangles, " +
                  std::to_string(mean(total_.items)) + " meshes drawn and " +
                  std::to_string(mean(total_.culledItems)) + " culled, " +
                  std::to_string(mean(total_.uploads)) + " uploads of " +
                  std::to_string(mean(static_cast<double>(total_.uploadedBytes) / 1024.0)) + " kB a frame");
    }

private:
    struct Totals {
        double drawCalls = 0, triangles = 0, vertices = 0, uploads = 0, items = 0, culledItems = 0;
        std::int64_t uploadedBytes = 0;
    };
    std::int64_t frames_ = 0;
    Totals total_;
};

}  // namespace

int runWindowed(Scene& scene, const RunOptions& options, const std::function<bool()>& until,
                const std::function<void()>& onReportKey) {
    // Desktop touch screens: finger events only, no mouse copies of them and no touch copies of
    // the mouse, so each press is fed once.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The window and the driver are the machine's; what is said of them is not part of the run.
    std::optional<trace::MachineRecords> machine(std::in_place);
    const GlContextOptions window{
        .title = "altrix", .width = 540, .height = 960, .resizable = true, .vsync = true};
    auto context = GlContext::create(window);
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!context && !options.screenshot.empty() && !(driver && *driver)) {
        // Nobody can look at the window, but the screenshot can still be drawn off screen.
        log::info("no display: the screenshot is drawn with SDL's offscreen driver");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        context = GlContext::create(window);
    }
    if (!context) {
        log::error(
            "no window with an OpenGL context can be opened (is there a display? try xvfb-run, "
            "or --headless)");
        return 1;
    }
    auto renderer = Renderer::create();
    if (!renderer) {
        log::error("the renderer cannot run on " + context->description());
        return 1;
    }
    render::RenderSystem& renderSystem = renderSystemOf(scene);
    renderSystem.setTarget(renderer.get(), {context->drawableWidth(), context->drawableHeight()});
    WindowEvents events(scene, *context, renderSystem, onReportKey);
    machine.reset();

    int exitCode = 0;
    FrameCost cost;
    Uint64 last = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!events.quit()) {
        events.poll();
        if (events.quit()) break;
        if (events.paused()) {
            events.waitWhilePaused();
            last = SDL_GetPerformanceCounter();  // no catching up on the time spent away
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        const float delta = static_cast<float>(static_cast<double>(now - last) / ticksPerSecond);
        last = now;
        const int64_t frame = scene.time().frameCount;
        scene.frame(delta);
        cost.add(renderSystem.lastFrame());
        if (!options.screenshot.empty() && frame == options.screenshotFrame) {
            // The back buffer still holds the frame just drawn.
            if (!renderer->screenshot(options.screenshot)) {
                log::error("the screenshot cannot be written to " + options.screenshot);
                exitCode = 1;
            } else {
                log::info("screenshot of frame " + std::to_string(frame) + " written to " +
                          options.screenshot);
            }
            break;
        }
        context->swapBuffers();
        if (until && until()) break;
        // The same limits as a headless run: frames run, or seconds of the run clock.
        if (options.frames && scene.time().frameCount >= *options.frames) break;
        if (options.seconds && scene.time().unscaledTime >= *options.seconds) break;
    }
    renderSystem.setTarget(nullptr, renderSystem.viewport());
    {
        const trace::MachineRecords machineOnly;
        cost.report();
    }
    return exitCode;
}

}  // namespace engine
