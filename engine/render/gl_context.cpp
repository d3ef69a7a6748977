/*
 * Opens an SDL window with a current OpenGL context, trying desktop core 3.3 first and OpenGL ES
 * 3.0 second, and keeps the first pair that works. The attributes are set before each window is
 * made, because SDL reads them when it creates the window and the context. A live context holds
 * one reference on SDL's video subsystem, taken in create and given back in the destructor; an
 * extra one, taken after the first success, lasts until the process ends.
 */
#include "engine/render/gl_context.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/base/log.h"

namespace engine {

namespace {

struct ContextRequest {
    int profile;
    int major;
    int minor;
    const char* name;
};

// The order is the preference: create walks this from the front and stops at the first entry that
// yields both a window and a context.
constexpr ContextRequest kRequests[] = {
    {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "OpenGL 3.3 core"},
    {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"},
};

void setAttributes(const ContextRequest& request, int multisamples) {
    // Starts from SDL's defaults, so nothing set earlier in the process carries over into this
    // request.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, request.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, request.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, request.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // Zero samples switches the multisample buffer off; 4 asks for one such buffer with four
    // samples a pixel.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisamples);
}

// The video subsystem and the GL library stay loaded from the first context to the end of the
// process. Unloaded with the last context, Mesa's driver would orphan what it keeps for the
// process (its screens, compiled shaders), where no leak check can tell whose it was, and the
// next context would load it and build all that again.
void keepGlLoaded() {
    // A function-local static runs its initialiser once, so later contexts add no further
    // references here.
    static const bool kept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    static_cast<void>(kept);
}

}  // namespace

std::unique_ptr<GlContext> GlContext::create(const GlContextOptions& options) {
    // SDL counts these calls, so a success needs one matching quit: the destructor's, or the one
    // at the end of this function when both requests fail.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::error(std::string("render: no video: ") + SDL_GetError());
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    for (const ContextRequest& request : kRequests) {
        setAttributes(request, options.multisamples);
        SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                              SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (!window) {
            log::error(std::string("render: no window for ") + request.name + ": " + SDL_GetError());
            continue;
        }
        SDL_GLContext context = SDL_GL_CreateContext(window);
        if (!context) {
            log::error(std::string("render: no ") + request.name + " context: " + SDL_GetError());
            // The window was made with this request's attributes, so the next request needs a
            // fresh one.
            SDL_DestroyWindow(window);
            continue;
        }
        keepGlLoaded();
        SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
        auto created = std::unique_ptr<GlContext>(
            new GlContext(window, context, request.profile == SDL_GL_CONTEXT_PROFILE_ES));
        log::info("render: " + created->description() + " (" + SDL_GetCurrentVideoDriver() + ")");
        return created;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
}

GlContext::~GlContext() {
    // The context goes before the window it was created for, and the video reference last, since
    // both belong to that subsystem.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int GlContext::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GlContext::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

std::string GlContext::description() const {
    const auto text = [](GLenum name) {
        // glGetString gives null on an error, and a std::string must not be built from null.
        const GLubyte* value = glGetString(name);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
    };
    return text(GL_RENDERER) + " | " + text(GL_VERSION);
}

void GlContext::swapBuffers() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
