// Scene graph costs: instantiating a 500-node template, and one frame of 10,000 components
// with per-frame hooks.
#include <benchmark/benchmark.h>

#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"

using namespace engine;

namespace {

// The smallest component with a per-frame hook. The counter gives the hook some work, and speed
// gives the template a field to fill in.
struct Spin : Component {
    float speed = 1;
    int ticks = 0;
    void onUpdate() override { ++ticks; }
};

// 500 nodes: 50 props of 10 nodes each, every node with a component and a transform.
Json propTree() {
    // The prop carries a Spin with its own speed and nine parts whose Spin keeps the default, ten
    // nodes in all. Fifty copies make 500, and the root, which has no component, comes on top.
    Json prop = {
        {"name", "Prop"}, {"position", {1, 2, 3}}, {"components", {{{"type", "Spin"}, {"speed", 2.5}}}}};
    Json part = {{"name", "Part"}, {"rotation", {0, 45, 0}}, {"components", {{{"type", "Spin"}}}}};
    for (int i = 0; i < 9; ++i) prop["children"].push_back(part);
    Json root = {{"name", "Level"}};
    for (int i = 0; i < 50; ++i) root["children"].push_back(prop);
    return root;
}

void registerTypes() {
    ComponentRegistry::shared().add<Spin>("Spin").field("speed", &Spin::speed);
}

void BM_Instantiate500NodeTemplate(benchmark::State& state) {
    registerTypes();
    Scene scene;
    auto tmpl = Template::parse(propTree(), "bench", scene.resources());
    for (auto _ : state) {
        Node* level = scene.instantiate(*tmpl);
        benchmark::DoNotOptimize(level);
        // Clearing away is not timed. Without it, each iteration would leave another level in the
        // scene and the later ones would run in an ever larger graph.
        state.PauseTiming();
        level->destroy();
        scene.frame(0.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate500NodeTemplate)->Unit(benchmark::kMicrosecond);

void BM_FrameOf10000Components(benchmark::State& state) {
    Scene scene;
    // 1000 groups of ten leaves give 10,000 components. The groups carry none, so the scene holds
    // 11,000 of these nodes.
    for (int n = 0; n < 1000; ++n) {
        Node& parent = scene.createNode("group");
        for (int c = 0; c < 10; ++c) parent.addChild("leaf").addComponent<Spin>();
    }
    scene.frame(1.0f / 60);  // runs the starts
    for (auto _ : state) scene.frame(1.0f / 60);
}
BENCHMARK(BM_FrameOf10000Components)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
