// 10,000 live tweens of mixed kinds advanced by one frame's tween pass, and the same inside a
// whole engine frame. Global operator new is counted, so the run shows whether steady-state
// updates allocate (the figure must be 0).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace {
size_t allocations = 0;
}

// The replacements pair malloc with free on purpose; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace engine {
namespace {

constexpr int kTweens = 10'000;
constexpr float kFrame = 1.0f / 60.0f;

// Every kind the game uses, endlessly looping so that all stay live; kind -1 mixes them all.
void makeTweens(Scene& scene, float& sink, int onlyKind) {
    std::vector<Node*> parents;
    for (int i = 0; i < 10; ++i) {
        Node& p = scene.createNode("piece");
        p.setPosition({static_cast<float>(i) * 50, 0, 0});
        p.setEulerAngles({0, static_cast<float>(i) * 30, 0});
        parents.push_back(&p);
    }
    int made = 0;
    for (int i = 0; made < kTweens; ++i) {
        Node& n = scene.createNode("prop", parents[static_cast<size_t>(i) % parents.size()]);
        const float d = 0.5f + static_cast<float>(i % 7) * 0.25f;
        const int kind = onlyKind < 0 ? i % 10 : onlyKind;
        switch (kind) {
            case 0:
                tween::localMoveY(n, 6, d).setLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                tween::localMove(n, {2, 0, 0}, d).setEase(Ease::Linear).setLoops(-1, LoopType::Yoyo);
                break;
            case 2:
                tween::move(n, {0, 10, 0}, d).setLoops(-1, LoopType::Yoyo);
                break;
            case 3:
                tween::localRotate(n, {0, 0, 360}, d, RotateMode::Beyond360)
                    .setEase(Ease::Linear)
                    .setLoops(-1);
                break;
            case 4:
                tween::localRotate(n, {0, 0, 45}, d).setEase(Ease::Linear).setLoops(-1, LoopType::Yoyo);
                break;
            case 5:
                tween::scale(n, 1.3f, d).setEase(Ease::Flash).setLoops(-1, LoopType::Yoyo);
                break;
            case 6:
                tween::lookAt(n, {0, 0, 100}, d).setLoops(-1, LoopType::Yoyo);
                break;
            case 7:
                tween::shakePosition(n, d, {1, 1, 0}).setLoops(-1);
                break;
            case 8:
                tween::to(
                    n, [&sink] { return sink; }, [&sink](float v) { sink = v; }, 1, d)
                    .setEase(Ease::InOutCirc)
                    .setLoops(-1, LoopType::Yoyo)
                    .onUpdate([&sink] { sink += 1e-6f; });
                break;
            case 9:
                tween::sequence()
                    .append(tween::localMoveX(n, 2, d).setEase(Ease::Linear))
                    .append(tween::localMoveX(n, 0, d).setEase(Ease::Linear))
                    .setLoops(-1);
                ++made;  // a sequence and its two steps count as three tweens
                break;
        }
        made += kind == 9 ? 2 : 1;
    }
}

struct Fixture {
    explicit Fixture(int onlyKind = -1) {
        addAnimationServices(scene);
        makeTweens(scene, sink, onlyKind);
        tweens = scene.service<Tweens>();
        // Warm up: every tween has started and every list has its capacity.
        for (int i = 0; i < 120; ++i) scene.frame(kFrame);
    }
    Scene scene;
    Tweens* tweens = nullptr;
    float sink = 0;
};

void reportAllocations(benchmark::State& state, size_t before) {
    state.counters["allocations_per_frame"] = benchmark::Counter(static_cast<double>(allocations - before) /
                                                                 static_cast<double>(state.iterations()));
}

void TweenPassOf10kTweens(benchmark::State& state) {
    Fixture f;
    const size_t before = allocations;
    for (auto _ : state) {
        f.tweens->afterUpdate(f.scene);
        benchmark::ClobberMemory();
    }
    reportAllocations(state, before);
    state.counters["live_tweens"] = static_cast<double>(f.tweens->activeCount());
}
BENCHMARK(TweenPassOf10kTweens)->Unit(benchmark::kMicrosecond);

// One kind at a time (the numbers of makeTweens), to see what each costs.
void TweenPassOf10kOneKind(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        f.tweens->afterUpdate(f.scene);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(TweenPassOf10kOneKind)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

void WholeFrameWith10kTweens(benchmark::State& state) {
    Fixture f;
    const size_t before = allocations;
    for (auto _ : state) {
        f.scene.frame(kFrame);
        benchmark::ClobberMemory();
    }
    reportAllocations(state, before);
    state.counters["live_tweens"] = static_cast<double>(f.tweens->activeCount());
}
BENCHMARK(WholeFrameWith10kTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
