#pragma once
// An SDL window with an OpenGL 3.3 core context (OpenGL ES 3.0 where desktop GL is missing).
// Works on a desktop, under Xvfb and with SDL_VIDEODRIVER=offscreen (Mesa's software rasteriser,
// no X server); hidden windows serve headless screenshots.
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace engine {

struct GlContextOptions {
    std::string title = "altrix";
    int width = 540;
    int height = 960;
    bool hidden = false;  // no window on screen: headless screenshots and tests
    bool resizable = false;
    bool vsync = false;
    int multisamples = 0;  // 4 smooths edges at a fill cost that software GL feels
};

class GlContext {
public:
    // Initialises SDL video and creates the window and context, current on this thread.
    // Nothing (with a log line saying why) when no context can be had.
    static std::unique_ptr<GlContext> create(const GlContextOptions& options = {});
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    SDL_Window* window() const { return window_; }
    // Size of the drawable in pixels (larger than the window's on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    bool isEs() const { return es_; }
    // "renderer | version" as the driver reports them.
    std::string description() const;
    void swapBuffers();

private:
    GlContext(SDL_Window* window, void* context, bool es) : window_(window), context_(context), es_(es) {}
    SDL_Window* window_;
    void* context_;
    bool es_;
};

}  // namespace engine
