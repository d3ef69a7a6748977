// The windowed runner on SDL's offscreen driver: a real window and context without a display,
// real frame deltas, and the screenshot option that ends the run.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/app/windowed.h"
#include "engine/base/bitmap.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/render_system.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

class WindowedRun : public testing::Test {
protected:
    void SetUp() override {
        // The environment belongs to the whole process and tests below change it, so the driver is
        // set again before each test, overwriting whatever an earlier one left.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        input = &scene.addService<Input>();
        Node& camera = scene.createNode("Camera");
        camera.addComponent<render::Camera>().setSkyBox(render::SkyBox::preset("sunset"));
        // The pitch turns the camera upwards so that the rows near the top of the image show sky.
        camera.setLocalEulerAngles({-30, 0, 0});
        path = std::filesystem::temp_directory_path() /
               ("altrix-windowed-" + std::to_string(::getpid()) + ".png");
    }
    void TearDown() override { std::filesystem::remove(path); }

    Scene scene;
    // Owned by the scene; valid for as long as the scene member is.
    Input* input = nullptr;
    std::filesystem::path path;
};

TEST_F(WindowedRun, ScreenshotOfTheAskedFrameEndsTheRunWithSuccess) {
    RunOptions options;
    options.screenshot = path.string();
    options.screenshotFrame = 5;
    const int code = runWindowed(scene, options);
    // A failing code with no image is reported as a missing graphics driver. A failing code with
    // an image present goes on to the check below, since then the drawing itself worked.
    if (code != 0 && !std::filesystem::exists(path))
        FAIL() << "no window with OpenGL on SDL's offscreen driver";
    EXPECT_EQ(code, 0);
    // Frames are numbered from 0, so asking for frame 5 runs frames 0 to 5, six in all.
    EXPECT_EQ(scene.time().frameCount, 6);
    auto image = loadBitmap(path.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 540);
    EXPECT_EQ(image->height(), 960);
    // Looking up into the sunset sky: its top colour, #FF9A6B.
    const glm::u8vec4 top = image->at(270, 10);
    EXPECT_GT(top.r, 230);
    EXPECT_LT(top.b, 150);
    // The input system learns the drawable's size, so the canvas maps onto the window.
    EXPECT_EQ(input->screenSize(), Vec2(540, 960));
    EXPECT_EQ(scene.service<render::RenderSystem>()->renderer(), nullptr)
        << "the renderer is released at the end";
}

TEST_F(WindowedRun, UntilEndsTheRunAfterRealFrames) {
    int frames = 0;
    // The callback is asked once after each frame, and the run stops the first time it returns
    // true: the third call gives exactly three frames.
    const int code = runWindowed(scene, {}, [&frames] { return ++frames == 3; });
    if (code != 0) FAIL() << "no window with OpenGL on SDL's offscreen driver";
    EXPECT_EQ(scene.time().frameCount, 3);
    EXPECT_GT(scene.time().unscaledTime, 0.0) << "frames take their real delta";
}

TEST_F(WindowedRun, WithoutADisplayTheScreenshotIsDrawnOffscreen) {
    // With no driver chosen and neither an X11 nor a Wayland display named, SDL has no screen to
    // open. The run must still succeed and write its image.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    RunOptions options;
    options.screenshot = path.string();
    options.screenshotFrame = 2;
    const int code = runWindowed(scene, options);
    if (code != 0 && !std::filesystem::exists(path)) FAIL() << "no OpenGL on SDL's offscreen driver";
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(std::filesystem::exists(path));
}

// A windowed run ends at the frame or run-clock limit it was given, like a headless one.
TEST_F(WindowedRun, EndsAtItsFrameOrSecondsLimit) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    RunOptions byFrames;
    byFrames.frames = 5;
    if (runWindowed(scene, byFrames) != 0) FAIL() << "no OpenGL on SDL's offscreen driver";
    EXPECT_EQ(scene.time().frameCount, 5);

    // The second run uses the same scene, so a finished run has to leave the scene fit to be run
    // again.
    RunOptions bySeconds;
    bySeconds.seconds = 0.2;
    EXPECT_EQ(runWindowed(scene, bySeconds), 0);
    EXPECT_GE(scene.time().unscaledTime, 0.2);
    EXPECT_LT(scene.time().unscaledTime, 5.0) << "the run ended near its limit";
}

TEST_F(WindowedRun, NoDisplayForAChosenDriverIsAClearError) {
    // Here the driver is named explicitly, so its failure is reported and not replaced by
    // offscreen drawing as in the test with no driver set. The run returns 1 before any frame has
    // been taken.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("DISPLAY");
    LogCapture log;
    EXPECT_EQ(runWindowed(scene, {}), 1);
    EXPECT_TRUE(log.contains("no window with an OpenGL context can be opened")) << log.text();
    EXPECT_EQ(scene.time().frameCount, 0);
}

// Keeps the notifications in order, so a missing, doubled or swapped one shows up in a single
// comparison.
class PauseLog : public Component {
public:
    std::vector<bool> calls;
    void onApplicationPause(bool paused) override { calls.push_back(paused); }
};

// SDL copies the event into its queue, so passing a local is enough; it returns 1 when the event
// was queued. The ASSERT leaves only this helper, not the test that called it.
void push(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// SDL counts y from the top of the window downwards, the opposite of the pointer position that
// Input reports.
SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.button.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code) {
    SDL_Event e{};
    e.key.type = type;
    e.key.keysym.sym = code;
    return e;
}

SDL_Event plain(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// SDL events as the platform delivers them, queued between frames: the mouse becomes the primary
// pointer in pixels from the bottom left, keys their lower-case names, and background/foreground
// the scene's pause notifications.
TEST_F(WindowedRun, PlatformEventsReachInputAndPauseHooks) {
    auto& log = scene.createNode("Listener").addComponent<PauseLog>();
    // Input is sampled while the run is going, because a release shows only in the frame that
    // received it; the checks wait until the run is over.
    struct Seen {
        bool held = false;
        Vec2 position{0};
        bool space = false;
        bool released = false;
    } seen;
    int frames = 0;
    const int code = runWindowed(scene, {}, [&] {
        // The callback runs between frames, so an event pushed in one call is handled by the next
        // frame and visible in the next call. What is pushed at 2 is read at 3, the release pushed
        // at 3 is read at 4, and the fifth call ends the run.
        ++frames;
        if (frames == 2) {
            push(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
            push(key(SDL_KEYDOWN, SDLK_SPACE));
        } else if (frames == 3) {
            seen.held = input->pointerHeld();
            seen.position = input->pointerPosition();
            seen.space = input->key("space");
            push(mouseButton(SDL_MOUSEBUTTONUP, 120, 220));
            push(plain(SDL_APP_WILLENTERBACKGROUND));
            push(plain(SDL_APP_DIDENTERFOREGROUND));
        } else if (frames == 4) {
            seen.released = input->pointerUp();
        }
        return frames == 5;
    });
    if (code != 0) FAIL() << "no window with OpenGL on SDL's offscreen driver";
    EXPECT_TRUE(seen.held);
    // The click at y 200 from the top of a 960 pixel high window is 960 - 200 = 760 from the
    // bottom.
    EXPECT_EQ(seen.position, Vec2(100, 760));
    EXPECT_TRUE(seen.space);
    EXPECT_TRUE(seen.released);
    EXPECT_EQ(log.calls, (std::vector<bool>{true, false}));
}

TEST_F(WindowedRun, QuitEventEndsTheRun) {
    int frames = 0;
    const int code = runWindowed(scene, {}, [&] {
        // The quit event is queued in the second call, and the run must end without asking a third
        // time. The limit of 100 only keeps the test from running for ever if the event is
        // ignored.
        if (++frames == 2) push(plain(SDL_QUIT));
        return frames == 100;
    });
    if (code != 0) FAIL() << "no window with OpenGL on SDL's offscreen driver";
    EXPECT_EQ(frames, 2);
}

}  // namespace
}  // namespace engine
