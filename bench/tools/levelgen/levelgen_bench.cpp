// The level generator's budgets: generating and writing all 150 sky pieces (build time), and
// instantiating the largest piece into a scene with a physics world, then the piece change of a
// win: one piece destroyed, one instantiated, one physics step.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/physics/physics_registry.h"
#include "engine/physics/physics_world.h"
#include "engine/render/register.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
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

// The largest piece by template size, without its props (they belong to other libraries).
levelgen::Json largestPiece() {
    levelgen::Json best;
    for (levelgen::Json& piece : levelgen::generatePieces(definitions()))
        if (best.is_null() || piece.dump().size() > best.dump().size()) best = std::move(piece);
    for (auto& part : best["children"])
        if (part["name"] == "Pickups" || part["name"] == "ResetRoot")
            part["children"] = levelgen::Json::array();
    return best;
}

struct CourseScene {
    CourseScene() {
        engine::registerPhysicsComponents(engine::ComponentRegistry::shared());
        engine::registerRenderComponents(engine::ComponentRegistry::shared());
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
