// Render system benchmark: a 540 x 960 frame of a scene built from components, as the game
// builds its courses: 400 lit parts (MeshRenderer components on nodes: candy tiles, rails,
// posts, balls, glowing gates), a sun with shadows, fog, the day sky box, sparkles and a full UI
// panel (top bar, title, texts, buttons, Chinese glyphs). Each iteration is one whole engine
// frame (scene.frame: UI draw list, node walk, submission, drawing) finished on the GPU and
// swapped. SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise (xvfb-run with
// SDL_VIDEODRIVER=x11 measures through Xvfb).
//   bench_render_scene [--screenshot FILE] [google benchmark options]
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/particle_system.h"
#include "engine/input/input.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/lights.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/render/scene/render_system.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace {

using namespace engine;

// Set by main before the benchmarks run. Empty means no picture is taken, and only the case with
// the UI takes one.
std::string screenshotPath;

// The parsed result is dereferenced without a check, so pass only literals that toColor accepts.
Vec4 hex(const char* text) {
    return *fields::toColor(Json(text));
}

// Position and scale are local to the parent. The second colour is set to white whatever the
// pattern, so callers choose only the main colour and the pattern mode.
void part(Scene& scene, Node& parent, const char* mesh, Vec3 position, Vec3 scale, Vec4 colour,
          PatternMode pattern = PatternMode::None, Vec3 emission = Vec3(0)) {
    Node& n = scene.createNode("Part", &parent);
    n.setLocalPosition(position);
    n.setLocalScale(scale);
    auto& r = n.addComponent<render::MeshRenderer>();
    r.setPrimitive(mesh);
    r.material.colour = colour;
    r.material.pattern = pattern;
    r.material.secondColour = hex("#FFFFFF");
    r.material.emission = emission;
}

// 400 parts along +Z: per segment of 2 m four tiles, two rails, two posts; a ball every other
// segment and a gate every tenth.
void buildCourse(Scene& scene) {
    // Indexed by (segment + i) % 4, so the colours move one tile sideways with each segment and
    // form diagonals. The checker pattern follows the parity of the same sum, so the second and
    // fourth colours are the ones that get it.
    const Vec4 candy[] = {hex("#FF6B8B"), hex("#FFC145"), hex("#3DD6A3"), hex("#4FA3FF")};
    Node& course = scene.createNode("Course");
    int parts = 0;
    // Each part added below is guarded by the count, so the course stops at exactly 400, even in
    // the middle of a segment. Ten segments hold 40 tiles, 20 rails, 10 posts, 5 balls and 1 gate,
    // 76 in all. Fifty segments make 380, segments 50 and 51 bring that to 395, and segment 52
    // ends the course at z = 104 after four tiles and one rail.
    for (int segment = 0; parts < 400; ++segment) {
        const float z = static_cast<float>(segment) * 2.0f;
        // The sideways swing of the course, at most 3 either way. Bench::frame repeats this
        // formula to keep the camera over the track, so change both together.
        const float sway = std::sin(static_cast<float>(segment) * 0.15f) * 3.0f;
        for (int i = 0; i < 4 && parts < 400; ++i, ++parts)
            part(scene, course, "cube", {sway - 1.5f + static_cast<float>(i), 0, z}, {0.98f, 0.3f, 1.98f},
                 candy[(segment + i) % 4], (segment + i) % 2 ? PatternMode::Checker : PatternMode::None);
        for (float side : {-2.2f, 2.2f}) {
            if (parts < 400) {
                part(scene, course, "cube", {sway + side, 0.45f, z}, {0.12f, 0.12f, 2.0f}, hex("#FFFFFF"));
                ++parts;
            }
            // Posts stand on even segments only, which leaves the odd ones to the balls.
            if (parts < 400 && segment % 2 == 0) {
                part(scene, course, "cylinder", {sway + side, 0.2f, z}, {0.2f, 0.25f, 0.2f}, hex("#7CF5FF"));
                ++parts;
            }
        }
        // Only odd segments come here, so segment % 4 is 1 or 3 and the balls alternate: right at
        // 1, 5 and 9, left at 3, 7 and 11.
        if (parts < 400 && segment % 2 == 1) {
            part(scene, course, "sphere", {sway + (segment % 4 == 1 ? 0.8f : -0.8f), 0.5f, z}, Vec3(0.6f),
                 hex("#FFC93C"));
            ++parts;
        }
        // Segments 5, 15, 25, 35 and 45 get a gate. It is built by hand because part() sets no
        // rotation.
        if (parts < 400 && segment % 10 == 5) {
            Node& gate = scene.createNode("Gate", &course);
            gate.setLocalPosition({sway, 0.1f, z});
            gate.setLocalEulerAngles({90, 0, 0});
            gate.setLocalScale(Vec3(4.5f));
            auto& r = gate.addComponent<render::MeshRenderer>();
            r.setPrimitive("torus");
            r.material.colour = hex("#7CF5FF");
            r.material.emission = Vec3(hex("#7CF5FF")) * 0.5f;
            ++parts;
        }
    }
    Node& sparkles = scene.createNode("Sparkles");
    sparkles.setLocalPosition({0, 0.5f, 10});
    auto& p = sparkles.addComponent<ParticleSystem>();
    p.settings.rate = 60;
    p.settings.lifetime = {1.0f, 1.5f};
    p.settings.startColour = hex("#FFF3B0");
    p.settings.endColour = Vec4(1, 0.8f, 0.3f, 0);
    p.settings.additive = true;
    // A fixed seed, so that runs can be compared with the same sparkles.
    p.reseed(3);
    p.play();
}

// Returns the node so that callers can nest under it. Positions are relative to the parent, so a
// label at {0, 0} sits on its button or cell.
Node& uiRect(Scene& scene, Node& parent, Vec2 position, Vec2 size, Vec4 colour) {
    Node& n = scene.createNode("Ui", &parent);
    n.setLocalPosition({position, 0});
    n.addComponent<ui::UiRect>().setSizeDelta(size);
    n.addComponent<ui::Image>().setColour(colour);
    return n;
}

// White text also gets a brown outline. The test compares colour values, so the orange "+50" and
// the grey paragraph stay plain.
void label(Scene& scene, Node& parent, Vec2 position, Vec2 size, const char* text, int fontSize,
           Vec4 colour) {
    Node& n = scene.createNode("Text", &parent);
    n.setLocalPosition({position, 0});
    n.addComponent<ui::UiRect>().setSizeDelta(size);
    auto& t = n.addComponent<ui::Text>();
    t.setText(text);
    t.setFontSize(fontSize);
    t.setColour(colour);
    if (colour == hex("#FFFFFF")) {
        t.setOutlineWidth(3);
        t.setOutlineColour(hex("#5A2D00"));
    }
}

// A result-screen-like panel over a HUD: backdrop, panel, banner, multiplier cells, reward,
// two buttons, top bar with coin and key counters.
void buildUi(Scene& scene) {
    // The layout is in units of 1080 x 1920 with the origin in the middle and y upwards: the top
    // bar, 160 high at y = 880, reaches up to 960, the upper edge of the backdrop.
    Node& canvas = scene.createNode("Canvas");
    canvas.addComponent<ui::Canvas>();
    uiRect(scene, canvas, {0, 0}, {1080, 1920}, {0, 0, 0, 0.35f});
    // Fully transparent, it serves as the parent that the HUD items are placed against.
    Node& top = uiRect(scene, canvas, {0, 880}, {1080, 160}, {1, 1, 1, 0});
    for (int i = 0; i < 5; ++i)
        uiRect(scene, top, {-460.0f + 70.0f * static_cast<float>(i), 0}, {60, 60}, hex("#FF6B8B"));
    uiRect(scene, top, {330, 0}, {300, 90}, {0, 0, 0, 0.35f});
    label(scene, top, {360, 0}, {240, 90}, "12580", 48, hex("#FFFFFF"));
    label(scene, top, {0, 0}, {300, 100}, "第 18 关", 56, hex("#FFFFFF"));

    Node& panel = uiRect(scene, canvas, {0, -60}, {920, 1100}, hex("#FFFFFF"));
    uiRect(scene, panel, {0, 480}, {760, 170}, hex("#FF8A00"));
    label(scene, panel, {0, 480}, {760, 170}, "胜利!", 96, hex("#FFFFFF"));
    const char* cells[] = {"×2", "×3", "×5", "×3", "×2"};
    for (int i = 0; i < 5; ++i) {
        // Centres run from -320 to 320 in steps of 160, so cells 150 wide leave gaps of 10. The
        // middle one is highlighted.
        Node& cell = uiRect(scene, panel, {-320.0f + 160.0f * static_cast<float>(i), 250}, {150, 110},
                            i == 2 ? hex("#FFC300") : hex("#3A8DFF"));
        label(scene, cell, {0, 0}, {150, 110}, cells[i], 48, hex("#FFFFFF"));
    }
    label(scene, panel, {0, 60}, {600, 120}, "+50", 80, hex("#FF8A00"));
    label(scene, panel, {0, -80}, {840, 200}, "观看视频可获得更多金币，奖励翻倍！继续加油吧。", 40,
          hex("#333333"));
    Node& video = uiRect(scene, panel, {0, -270}, {600, 150}, hex("#2ECC71"));
    video.addComponent<ui::Button>();
    label(scene, video, {0, 0}, {560, 130}, "看视频 ×3", 56, hex("#FFFFFF"));
    Node& next = uiRect(scene, panel, {0, -440}, {460, 120}, hex("#3A8DFF"));
    next.addComponent<ui::Button>();
    label(scene, next, {0, 0}, {420, 110}, "下一关", 56, hex("#FFFFFF"));
}

// One complete engine setup per benchmark run. Member order matters: members are destroyed in
// reverse, so the scene goes before the renderer and the renderer before the GL context it draws
// with.
struct Bench {
    std::unique_ptr<GlContext> context;
    std::unique_ptr<Renderer> renderer;
    Scene scene;
    // This and the camera point at objects the scene owns. Both stay null until open() reaches
    // them.
    render::RenderSystem* system = nullptr;
    Node* camera = nullptr;
    double engineMs = 0;  // in scene.frame: the engine's own work and the GL calls it makes

    // Must return true before frame() may be called. The context comes first because the renderer
    // needs GL. On failure system is still null, which the destructor checks for.
    bool open(bool withUi) {
        // The last argument 0 keeps a driver already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        context =
            GlContext::create({.title = "bench_render_scene", .width = 540, .height = 960, .hidden = true});
        if (!context) return false;
        renderer = Renderer::create();
        if (!renderer) return false;
        scene.addService<Input>().setScreenSize({540, 960});
        scene.addService<ui::UiSystem>(scene);
        scene.addService<AnimationSystem>();
        system = &scene.addService<render::RenderSystem>(scene);
        // The system gets a plain pointer while Bench keeps ownership, so the destructor takes the
        // target away again.
        system->setTarget(renderer.get(), {540, 960});
        camera = &scene.createNode("Main Camera");
        auto& view = camera->addComponent<render::Camera>();
        view.fieldOfView = 60;
        view.setSkyBox(render::SkyBox::preset("day"));
        auto& fog = camera->addComponent<render::Fog>();
        fog.start = 30;
        fog.end = 120;
        Node& sun = scene.createNode("Sun");
        sun.setLocalEulerAngles({50, -30, 0});
        sun.addComponent<render::DirectionalLight>();
        buildCourse(scene);
        if (withUi) buildUi(scene);
        return true;
    }
    // Time comes from the index and not from the clock, so each run sees the same views however
    // fast it draws. The camera advances 6 per second and would wrap at 120, after 1200 frames.
    // Ten warm-up and 300 measured frames end at index 309, where z is 30.9.
    void frame(int index) {
        const float t = static_cast<float>(index) / 60.0f;
        const float z = std::fmod(t * 6.0f, 120.0f);
        // z / 2 is the segment number, so x matches the sway of the course at z, while the camera
        // itself stays 6 behind that point.
        camera->setLocalPosition({std::sin(z / 2.0f * 0.15f) * 3.0f, 3.0f, z - 6.0f});
        camera->setLocalEulerAngles({18, 0, 0});
        const auto start = std::chrono::steady_clock::now();
        scene.frame(1.0f / 60.0f);
        // Added before glFinish and the swap, so engineMs leaves out the waiting that the caller's
        // own frame time includes.
        engineMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        glFinish();  // software GL works lazily: count the rasterising too
        context->swapBuffers();
    }
    // Runs while the renderer and the context still exist, since members are destroyed after this
    // body. The renderer is detached first, then the scene shuts down.
    ~Bench() {
        if (system) system->setTarget(nullptr, {540, 960});
        scene.shutdown();
    }
};

// The argument is 1 with the UI panel and 0 without it.
void BM_SceneFrame(benchmark::State& state) {
    Bench bench;
    if (!bench.open(state.range(0) != 0)) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    int frame = 0;
    for (; frame < 10; ++frame) bench.frame(frame);  // glyphs rasterised, meshes uploaded
    if (!screenshotPath.empty() && state.range(0) != 0) {
        // Calls scene.frame directly rather than bench.frame, so the picture is taken before any
        // buffer swap and the camera stays where the warm-up left it.
        bench.scene.frame(1.0f / 60.0f);
        bench.renderer->screenshot(screenshotPath);
    }
    std::vector<double> ms;
    // The warm-up and the screenshot frame have added to this. It is divided by the number of
    // measured frames below, so it has to start again from zero.
    bench.engineMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        bench.frame(frame++);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // The percentiles are read by position, so the times must be in order. With 300 frames the
    // median is ms[150] and the 90th percentile ms[270].
    std::sort(ms.begin(), ms.end());
    // Read once after the loop, so the counts below describe a single frame and are no average.
    const FrameStats& stats = bench.system->lastFrame();
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    state.counters["fps_median"] = 1000.0 / ms[ms.size() / 2];
    state.counters["engine_ms"] = bench.engineMs / static_cast<double>(ms.size());
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["vertices"] = stats.vertices;
    state.counters["uploaded_kB"] = static_cast<double>(stats.uploadedBytes) / 1024.0;
    state.counters["parts_drawn"] = stats.items;
    state.counters["parts_culled"] = stats.culledItems;
    state.SetLabel(bench.context->description());
}
// ui:1 is the budgeted case; ui:0 shows what the panel costs.
BENCHMARK(BM_SceneFrame)
    ->ArgName("ui")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
    // Takes out --screenshot and its file name so that the benchmark library sees only its own
    // options. A --screenshot at the very end, with no value after it, is passed on like the rest.
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshotPath = argv[++i];
            continue;
        }
        args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
