// The autoplay bot on the real game: booted headless like the executable, it plays a sample of
// sky and water pieces spread over their difficulty ramps through the input path and must win each within a
// bound of game time and deaths. A piece it cannot finish is a content fault of that piece.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <iostream>
#include <memory>

#include "engine/app/options.h"
#include "engine/app/runtime.h"
#include "game/boot/GameBoot.h"
#include "game/bot/AutoPlay.h"
#include "game/bot/GuidePath.h"
#include "game/core/EventMgr.h"
#include "game/core/EventName.h"

namespace game::bot {
namespace {

std::unique_ptr<engine::Runtime> bootHeadless(const std::filesystem::path& dataDir) {
    engine::RunOptions options;
    options.headless = true;
    options.platform = "editor";
    options.dataDir = dataDir.string();
    // Thirty frames a second: the same physics steps, half the frames to run.
    options.dt = 1.0 / 30;
    std::string error;
    auto runtime = engine::Runtime::create(options, error);
    EXPECT_TRUE(runtime) << error;
    if (!runtime) return nullptr;
    EXPECT_TRUE(game::bootGame(*runtime, ALTRIX_SOURCE_DIR "/assets", ALTRIX_GENERATED_ASSET_ROOT));
    return runtime;
}

// One booted game per piece, so that each piece's run stays well inside the test time limit.
class AutoplayBot : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayBot, WinsThePieceWithinTimeAndDeathBounds) {
    const int level = GetParam();
    const auto dataDir = std::filesystem::temp_directory_path() /
                         ("altrix-bot-" + std::to_string(::getpid()) + "-" + std::to_string(level));
    std::filesystem::remove_all(dataDir);
    auto runtime = bootHeadless(dataDir);
    ASSERT_TRUE(runtime);
    const std::vector<LevelResult> results = runLevels(*runtime, {level}, std::cout, 150);
    ASSERT_EQ(results.size(), 1u);
    SCOPED_TRACE(formatResult(results[0]));
    EXPECT_EQ(results[0].level, level);
    EXPECT_EQ(results[0].result, "win");
    EXPECT_LT(results[0].seconds, 120.0);
    EXPECT_LE(results[0].deaths, 3);
    runtime.reset();
    std::filesystem::remove_all(dataDir);
}

INSTANTIATE_TEST_SUITE_P(SampleOfTheRamp, AutoplayBot, ::testing::Values(1, 2, 3, 10, 50, 100, 149, 150));
// The pieces that introduce the flip plates, the shuttle and the saucer, which the bot must wait
// for and ride.
INSTANTIATE_TEST_SUITE_P(WaitingAndRiding, AutoplayBot, ::testing::Values(4, 6, 15));

// The water course from a fresh profile: the bot opens it on the main screen and plays levels of
// its ramp, changing form at the changers on the way.
class WaterAutoplayBot : public ::testing::TestWithParam<int> {};

TEST_P(WaterAutoplayBot, WinsTheWaterLevelWithinTimeAndDeathBounds) {
    const int level = GetParam();
    const auto dataDir = std::filesystem::temp_directory_path() /
                         ("altrix-water-bot-" + std::to_string(::getpid()) + "-" + std::to_string(level));
    std::filesystem::remove_all(dataDir);
    auto runtime = bootHeadless(dataDir);
    ASSERT_TRUE(runtime);
    const std::vector<LevelResult> results = runLevels(*runtime, {level}, std::cout, 150, Course::Water);
    ASSERT_EQ(results.size(), 1u);
    SCOPED_TRACE(formatResult(results[0]));
    EXPECT_EQ(results[0].course, "Marivo");
    EXPECT_EQ(results[0].level, level);
    EXPECT_EQ(results[0].result, "win");
    EXPECT_LT(results[0].seconds, 120.0);
    EXPECT_LE(results[0].deaths, 3);
    runtime.reset();
    std::filesystem::remove_all(dataDir);
}

INSTANTIATE_TEST_SUITE_P(SampleOfTheRamp, WaterAutoplayBot, ::testing::Values(1, 2, 8, 15));

// The first pieces with a mecha trap, on a narrow and on a wide lane: the bot rolls into the trap,
// which calls the mecha, and is past the strike when it lands.
TEST(AutoplayBot, CrossesMechaTrapsAheadOfTheirStrike) {
    struct Calls {
        int count = 0;
        void On(const std::string&, const engine::Value&) { ++count; }
    };
    for (const int level : {24, 25}) {
        SCOPED_TRACE(level);
        const auto dataDir = std::filesystem::temp_directory_path() /
                             ("altrix-bot-mecha-" + std::to_string(::getpid()) + "-" + std::to_string(level));
        std::filesystem::remove_all(dataDir);
        auto runtime = bootHeadless(dataDir);
        ASSERT_TRUE(runtime);
        Calls calls;
        for (const char* attack : {EventName::MoveAttack_Dao, EventName::MoveAttack_JiGuan})
            EventMgr::Instance().AddListener(attack, event_handler(&calls, &Calls::On));
        const std::vector<LevelResult> results = runLevels(*runtime, {level}, std::cout, 150);
        for (const char* attack : {EventName::MoveAttack_Dao, EventName::MoveAttack_JiGuan})
            EventMgr::Instance().RemoveListener(attack, event_handler(&calls, &Calls::On));
        ASSERT_EQ(results.size(), 1u);
        SCOPED_TRACE(formatResult(results[0]));
        EXPECT_EQ(results[0].result, "win");
        EXPECT_GE(calls.count, 1) << "the trap was entered";
        EXPECT_EQ(results[0].deaths, 0);
        runtime.reset();
        std::filesystem::remove_all(dataDir);
    }
}

TEST(GuidePath, LooksAheadAlongThePolylineAndRunsOnPastItsEnd) {
    const GuidePath path({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
    EXPECT_EQ(path.nearest({9, 0, 9}), 2u);
    EXPECT_EQ(path.advance(1, {0, 0, 1}), 1u) << "never steps back along the path";
    // Measured from the ball's foot on the path, not from the point behind it.
    const engine::Vec3 a = path.ahead(0, {1, 0, 3}, 12);
    EXPECT_NEAR(a.x, 5, 1e-4);
    EXPECT_NEAR(a.z, 10, 1e-4);
    const engine::Vec3 beyond = path.ahead(2, {10, 0, 10}, 4);
    EXPECT_NEAR(beyond.x, 14, 1e-4);
    EXPECT_NEAR(beyond.z, 10, 1e-4);
}

}  // namespace
}  // namespace game::bot
