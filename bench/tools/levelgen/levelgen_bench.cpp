// The level generator's budgets: generating and writing all 150 sky pieces (build time), and
// instantiating the largest piece with its hazards, pickups and markers into a scene with a
// physics world and the tweens and routines its props start, then the piece change of a win:
// one piece destroyed, one instantiated, one frame with its physics step.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/register.h"
#include "engine/physics/physics_registry.h"
#include "engine/physics/physics_world.h"
#include "engine/render/scene/register.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "game/props/Register.h"
#include "tools/levelgen/generator.h"

namespace {

levelgen::Definitions definitions() {
    std::string error;
    return levelgen::loadDefinitions(ALTRIX_SOURCE_DIR "/tools/levelgen/modules.json", error).value();
}

void BM_GenerateAndWriteAllPieces(benchmark::State& state) {
    const auto defs = definitions();
    const auto folder = std::filesystem::temp_directory_path() / "altrix-levelgen-bench";
    for (auto _ : state) {
        std::string error;
        if (!levelgen::writePieces(levelgen::generatePieces(defs), folder.string(), error))
            state.SkipWithError(error.c_str());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GenerateAndWriteAllPieces)->Unit(benchmark::kMillisecond)->Iterations(3);

// The largest piece by template size, everything on it included.
levelgen::Json largestPiece() {
    levelgen::Json best;
    for (levelgen::Json& piece : levelgen::generatePieces(definitions()))
        if (best.is_null() || piece.dump().size() > best.dump().size()) best = std::move(piece);
    return best;
}

struct CourseScene {
    CourseScene() {
        engine::registerPhysicsComponents(engine::ComponentRegistry::shared());
        engine::registerAnimationComponents(engine::ComponentRegistry::shared());
        engine::registerRenderComponents(engine::ComponentRegistry::shared());
        game::registerPropComponents(engine::ComponentRegistry::shared());
        engine::addAnimationServices(scene);
        scene.resources().addRoot(ALTRIX_SOURCE_DIR "/assets");
    }
    engine::Scene scene;
    engine::PhysicsWorld& world = scene.addService<engine::PhysicsWorld>();
};

void BM_InstantiateLargestPiece(benchmark::State& state) {
    CourseScene s;
    const auto json = largestPiece();
    const auto tmpl = engine::Template::parse(json, "Largest", s.scene.resources());
    state.SetLabel(json["name"].get<std::string>());
    for (auto _ : state) {
        engine::Node* piece = s.scene.instantiate(*tmpl);
        benchmark::DoNotOptimize(piece);
        state.PauseTiming();
        piece->destroy();
        s.scene.frame(0.02f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateLargestPiece)->Unit(benchmark::kMillisecond);

// A win: the last piece goes, a new next piece comes, and the frame's physics step takes up its
// colliders.
void BM_PieceChangeFrame(benchmark::State& state) {
    CourseScene s;
    const auto json = largestPiece();
    const auto tmpl = engine::Template::parse(json, "Largest", s.scene.resources());
    engine::Node* current = s.scene.instantiate(*tmpl);
    engine::Node* next = s.scene.instantiate(*tmpl);
    s.scene.frame(0.02f);
    for (auto _ : state) {
        current->destroy();
        current = next;
        next = s.scene.instantiate(*tmpl);
        s.scene.frame(0.02f);
    }
}
BENCHMARK(BM_PieceChangeFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
