// Renderer benchmark: a 540 x 960 frame of a sky course (400 lit parts of cubes, cylinders and
// spheres, sun shadows, fog, gradient sky, sparkles, 200 UI quads) on SDL's offscreen driver
// unless SDL_VIDEODRIVER says otherwise. Prints the median and 90th percentile frame time over
// the measured frames, the frame rate the median allows and what a frame hands the driver (draw calls,
// triangles, vertices, uploads).
//   bench_render [--width N] [--height N] [--frames N] [--parts N] [--quads N] [--shadow-map N]
//                [--msaa N] [--shadows on|off] [--far METRES] [--screenshot FILE]
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "course_scene.h"
#include "engine/render/gl_context.h"

namespace {

struct Options {
    int frames = 300;
    int width = 540;
    int height = 960;
    int parts = 400;
    int quads = 200;
    int shadowMap = 512;
    int msaa = 0;
    bool shadows = true;
    float farPlane = 400;  // the whole course; the fog hides it from 160 m on
    std::string screenshot;
};

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--width")
            options.width = std::max(1, std::atoi(value.c_str()));
        else if (name == "--height")
            options.height = std::max(1, std::atoi(value.c_str()));
        else if (name == "--frames")
            options.frames = std::max(1, std::atoi(value.c_str()));
        else if (name == "--parts")
            options.parts = std::max(0, std::atoi(value.c_str()));
        else if (name == "--quads")
            options.quads = std::max(0, std::atoi(value.c_str()));
        else if (name == "--shadow-map")
            options.shadowMap = std::max(64, std::atoi(value.c_str()));
        else if (name == "--msaa")
            options.msaa = std::max(0, std::atoi(value.c_str()));
        else if (name == "--screenshot")
            options.screenshot = value;
        else if (name == "--shadows")
            options.shadows = value != "off";
        else if (name == "--far")
            options.farPlane = std::max(1.0f, static_cast<float>(std::atof(value.c_str())));
        else
            std::fprintf(stderr, "bench_render: unknown option %s ignored\n", name.c_str());
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const int width = options.width;
    const int height = options.height;
    auto context = engine::GlContext::create({.title = "bench_render",
                                              .width = width,
                                              .height = height,
                                              .hidden = true,
                                              .multisamples = options.msaa});
    if (!context) {
        std::fprintf(stderr, "bench_render: no OpenGL context\n");
        return 1;
    }
    auto renderer = engine::Renderer::create({.shadowMapSize = options.shadowMap});
    if (!renderer) return 1;
    bench::CourseScene scene = bench::buildCourse(*renderer, options.parts, options.quads);
    scene.sun.shadows = options.shadows;

    constexpr int kWarmUp = 10;
    std::vector<double> milliseconds;
    engine::FrameStats stats;
    for (int frame = 0; frame < kWarmUp + options.frames; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        renderer->beginFrame(width, height);
        bench::submitCourse(*renderer, scene, static_cast<float>(frame) / 60.0f, options.farPlane);
        stats = renderer->endFrame();
        glFinish();  // software GL works lazily: count the rasterising too
        context->swapBuffers();
        const auto end = std::chrono::steady_clock::now();
        if (frame >= kWarmUp)
            milliseconds.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        if (frame == kWarmUp && !options.screenshot.empty()) renderer->screenshot(options.screenshot);
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    const double median = milliseconds[milliseconds.size() / 2];
    const double p90 = milliseconds[milliseconds.size() * 9 / 10];
    std::printf("renderer %s\n", context->description().c_str());
    std::printf(
        "frame %dx%d, %d parts, %d ui quads, shadows %s, shadow map %d, msaa %d, far plane %.0f m, %d "
        "frames\n",
        width, height, options.parts, options.quads, options.shadows ? "on" : "off", options.shadowMap,
        options.msaa, options.farPlane, options.frames);
    std::printf("frame time median %.2f ms (%.0f fps), p90 %.2f ms\n", median, 1000.0 / median, p90);
    std::printf("draw calls %d, triangles %d, vertices %d, parts drawn %d, uploads %d of %.1f kB\n",
                stats.drawCalls, stats.triangles, stats.vertices, stats.items, stats.uploads,
                static_cast<double>(stats.uploadedBytes) / 1024.0);
    return 0;
}
