// The autoplay bot on the real game: booted headless like the executable, it plays a sample of
// sky and water pieces spread over their difficulty ramps through the input path and must win each within a
// bound of game time and deaths. A piece it cannot finish is a content fault of that piece.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "engine/app/options.h"
#include "engine/app/runtime.h"
#include "engine/base/log.h"
#include "engine/scene/resources.h"
#include "engine/scene/template.h"
#include "game/boot/GameBoot.h"
#include "game/bot/AutoPlay.h"
#include "game/bot/CourseView.h"
#include "game/bot/GuidePath.h"
#include "game/bot/HazardWatch.h"
#include "game/bot/MoverWatch.h"
#include "game/bot/StrikeZones.h"
#include "game/core/EventMgr.h"
#include "game/core/EventName.h"
#include "game/core/GameRoot_Taye.h"
#include "game/core/PlayerPrefsMgr.h"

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

// Piece metadata of the wrong type used to end the bot with an uncaught exception; now such a
// member reads as absent (its default) and the rest of the metadata still serves, in every reader
// of the bot: the guide path, hazards, strike zones, movers and form changers.
TEST(PieceMetadata, MembersOfTheWrongTypeReadAsAbsent) {
    const auto root = std::filesystem::temp_directory_path() / ("bot-meta-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "GameLevels/Sky_Levels");
    std::filesystem::create_directories(root / "Props");
    std::ofstream(root / "GameLevels/Sky_Levels/Level1.json") << R"({
        "name": "Level1", "children": [{"name": "Slots", "children": [{"name": "slot"}]},
                                       {"name": "Movers", "children": [{"name": "slot"}]}],
        "meta": {"guide": [[0, 0, "x"], 7, [0, 0, 0], [0, 0, 10]],
                 "hazards": [{"position": "here"}, 5, {"prop": 5, "position": [0, 0, 0]},
                             {"prop": "Trap", "position": [0, 0, 0], "halfDepth": "deep",
                              "lethal": 1, "width": null}],
                 "movers": [{"slot": 3}, 4, {"slot": "slot", "kind": 7, "halfDepth": "x", "hole": [1]}],
                 "forms": [{"position": "x"}, 3, {"position": [1, 2, 3]}]}})";
    std::ofstream(root / "Props/Trap.json")
        << R"({"name": "Trap", "meta": {"strike": {"delay": "soon", "reach": [2]}}})";
    engine::Scene scene;
    scene.resources().addRoot(root);
    engine::Node* piece = scene.instantiate("GameLevels/Sky_Levels/Level1");
    ASSERT_NE(piece, nullptr);
    const std::string path = "GameLevels/Sky_Levels/Level1";

    const GuidePath guide = GuidePath::ofPiece(scene, *piece, path);
    EXPECT_EQ(guide.points().size(), 2u);
    EXPECT_NO_THROW((void)HazardWatch::ofPiece(scene, *piece, path));
    EXPECT_NO_THROW((void)MoverWatch::ofPiece(scene, *piece, path));

    // The trap keeps its zone with the default depth, delay and reach: (1 + 0) / 1 s, with the margin.
    const auto strike = StrikeZones::ofPiece(scene, *piece, path).advise({0, 0, 0});
    ASSERT_TRUE(strike.has_value());
    EXPECT_NEAR(strike->speed, 1.3f, 1e-4);

    const auto tmpl = scene.resources().load<engine::Template>(path);
    ASSERT_TRUE(tmpl);
    const std::vector<engine::Vec3> changers = formChangers(tmpl->meta(), *piece);
    ASSERT_EQ(changers.size(), 1u);
    EXPECT_EQ(changers[0], engine::Vec3(1, 2, 3));
    std::filesystem::remove_all(root);
}

// A broken UI catalogue or game root used to leave an empty screen and a bot waiting for ever;
// now the failure is named once and the run, the bot's included, ends. One game per process.
class BrokenStart : public ::testing::TestWithParam<const char*> {};

TEST_P(BrokenStart, EndsTheRunAndNamesTheFile) {
    const std::string file = GetParam();
    const auto folder =
        std::filesystem::temp_directory_path() / ("broken-start-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "override/GameObj");
    std::ofstream(folder / "override" / file) << "{\"name\": ";
    engine::LogCapture log;
    {
        engine::RunOptions options;
        options.headless = true;
        options.platform = "editor";
        options.dataDir = (folder / "data").string();
        std::string error;
        auto runtime = engine::Runtime::create(options, error);
        ASSERT_TRUE(runtime) << error;
        runtime->scene().resources().addRoot(folder / "override");
        ASSERT_TRUE(game::bootGame(*runtime, ALTRIX_SOURCE_DIR "/assets", ALTRIX_GENERATED_ASSET_ROOT));
        std::ostringstream lines;
        EXPECT_TRUE(runAutoplay(*runtime, 1, lines).empty());
    }
    EXPECT_TRUE(GameRoot_Taye::StartFailed);
    EXPECT_TRUE(log.contains((folder / "override" / file).string())) << log.text();
    EXPECT_TRUE(log.contains("游戏无法开始：游戏根节点或主界面无法创建，运行结束"));
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenStart, ::testing::Values("GameObj/Game_UIPanel.json", "GameRoot.json"));

// A broken piece used to leave an empty level with no way on; the level is now passed over and
// the next one is built in its place.
TEST(BrokenPiece, TheLevelIsPassedOverAndTheNextOneIsBuilt) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("broken-piece-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "override/GameLevels/Sky_Levels");
    std::ofstream(folder / "override/GameLevels/Sky_Levels/Level1.json") << "[{";
    engine::LogCapture log;
    {
        engine::RunOptions options;
        options.headless = true;
        options.platform = "editor";
        options.dataDir = (folder / "data").string();
        // No bot here to answer the privacy agreement: the consent is stored.
        options.sets = {"st_key_privacy_panel=1"};
        std::string error;
        auto runtime = engine::Runtime::create(options, error);
        ASSERT_TRUE(runtime) << error;
        runtime->scene().resources().addRoot(folder / "override");
        ASSERT_TRUE(game::bootGame(*runtime, ALTRIX_SOURCE_DIR "/assets", ALTRIX_GENERATED_ASSET_ROOT));
        // The course's controller builds its level in the frame after the main screen opens.
        int framesAfter = 0;
        runtime->run(
            [&] { return runtime->scene().find("MainUIPanel(Clone)") != nullptr && ++framesAfter > 2; });
        EXPECT_EQ(PlayerPrefsMgr::Instance().GamePass, 2);
        EXPECT_NE(runtime->scene().find("Level2(Clone)"), nullptr);
        EXPECT_NE(runtime->scene().find("Level3(Clone)"), nullptr);
    }
    EXPECT_TRUE(log.contains("天空关卡 1 无法创建，跳到第 2 关")) << log.text();
    EXPECT_EQ(log.text().find("malformed JSON"), log.text().rfind("malformed JSON")) << "named once";
    std::filesystem::remove_all(folder);
}

// A piece that could not be built when a win asked for it (the finish gate of the level after)
// used to leave that level without a finish: the ball rolled to the end of the course and fell.
// The level is now passed over when it starts, with the same line as at the level build.
TEST(BrokenPiece, APieceThatFailsAtAWinIsPassedOverWhenTheNextLevelStarts) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("broken-piece-at-win-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "override/GameLevels/Sky_Levels");
    std::ofstream(folder / "override/GameLevels/Sky_Levels/Level3.json") << "{\"name\": ";
    engine::LogCapture log;
    {
        engine::RunOptions options;
        options.headless = true;
        options.platform = "editor";
        options.dataDir = (folder / "data").string();
        // No bot here to answer the privacy agreement: the consent is stored.
        options.sets = {"st_key_privacy_panel=1", "IS_Tishi=0"};
        std::string error;
        auto runtime = engine::Runtime::create(options, error);
        ASSERT_TRUE(runtime) << error;
        runtime->scene().resources().addRoot(folder / "override");
        ASSERT_TRUE(game::bootGame(*runtime, ALTRIX_SOURCE_DIR "/assets", ALTRIX_GENERATED_ASSET_ROOT));
        int framesAfter = 0;
        runtime->run(
            [&] { return runtime->scene().find("MainUIPanel(Clone)") != nullptr && ++framesAfter > 2; });
        ASSERT_NE(runtime->scene().find("Level2(Clone)"), nullptr);

        // Level 1 won; the result screen's next button counts level 2, whose start follows.
        EventMgr::Instance().Emit(EventName::gameWin);
        EXPECT_TRUE(log.contains("sky level piece 3 cannot be built")) << log.text();
        PlayerPrefsMgr::Instance().GamePass = 2;
        EventMgr::Instance().Emit(EventName::addLevelReset);
        EXPECT_EQ(PlayerPrefsMgr::Instance().GamePass, 4);
        int frames = 0;
        runtime->run([&] { return ++frames > 2; });
        EXPECT_NE(runtime->scene().find("Level4(Clone)"), nullptr);
        EXPECT_NE(runtime->scene().find("Level5(Clone)"), nullptr);
        EXPECT_EQ(runtime->scene().find("Level2(Clone)"), nullptr);
    }
    EXPECT_TRUE(log.contains("天空关卡 2 无法创建，跳到第 3 关")) << log.text();
    EXPECT_TRUE(log.contains("天空关卡 3 无法创建，跳到第 4 关"));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace game::bot
