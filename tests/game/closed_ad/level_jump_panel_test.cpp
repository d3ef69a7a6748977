// The closed-ad build's level-jump panel, played through the real input path: a tap focuses its
// field, the digits are typed, and its button builds the chosen level with the ball at its start;
// a text that is not a level is ignored with a log line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/app/runtime.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/boot/GameBoot.h"
#include "game/core/PlayerPrefsMgr.h"
#include "sdk/core/KxUtils.h"

// A program built in the wrong tree would test the other product.
TEST(ClosedAdBuild, TheSdkSwitchIsOff) {
    EXPECT_FALSE(KxUtils::openAd);
}

namespace {

// Ends with a slash, so a child's name is appended directly: kSkip + "SkipBtn" gives
// "UIPanel/SkipPass/Skip/SkipBtn".
const std::string kSkip = "UIPanel/SkipPass/Skip/";

class LevelJumpPanel : public ::testing::Test {
protected:
    // The order matters: the runtime was given a data directory inside dir, so it is destroyed
    // first, then the game's process-wide state is reset, and only then is the directory deleted.
    ~LevelJumpPanel() override {
        runtime.reset();
        game::resetGame();
        std::filesystem::remove_all(dir);
    }

    // Boots the game headless and plays these input steps (seconds of the run clock) to the end.
    void play(const nlohmann::json& steps, double seconds) {
        // Game state is process-wide, so whatever an earlier test in the same program left behind
        // is cleared before booting.
        game::resetGame();
        std::filesystem::create_directories(dir);
        const auto script = dir / "input.json";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the runtime is given its path.
        std::ofstream(script) << nlohmann::json{{"steps", steps}}.dump();
        engine::RunOptions options;
        options.headless = true;
        options.seconds = seconds;
        options.dataDir = (dir / "data").string();
        options.input = script.string();
        options.epochMs = 1'800'000'000'000;
        std::string error;
        runtime = engine::Runtime::create(options, error);
        // ASSERT_TRUE returns from the enclosing function, which is why play must return void.
        ASSERT_TRUE(runtime) << error;
        ASSERT_TRUE(game::bootGame(*runtime, std::string(ALTRIX_SOURCE_DIR) + "/assets",
                                   std::string(ALTRIX_BINARY_DIR) + "/assets"));
        runtime->run();
    }
    // The node belongs to the runtime's scene, so the pointer is good only while runtime lives.
    // Callers check for null where a missing node is a possible result.
    engine::Node* find(const std::string& path) { return runtime->scene().root().find(path); }

    // The process id and the test name keep parallel runs apart. The initialiser runs while the
    // fixture is being built for a test, so current_test_info() is not null here.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("altrix-level-jump-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<engine::Runtime> runtime;
    engine::LogCapture logs;
};

// The digits arrive as two separate steps, so the field has to append them: "3" at 3.3 s, then "7"
// at 3.4 s, gives "37". The press at 3.7 s leaves 0.3 s of the run for the level to be built.
TEST_F(LevelJumpPanel, TypingALevelAndPressingSkipBuildsItWithTheBallAtItsStart) {
    play(nlohmann::json::array({{{"at", 3.0}, {"click", kSkip + "InputField"}},
                                {{"at", 3.3}, {"type", "3"}},
                                {{"at", 3.4}, {"type", "7"}},
                                {{"at", 3.7}, {"click", kSkip + "SkipBtn"}}}),
         4.0);
    engine::Node* panel = find("UIPanel/SkipPass");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy()) << "closed-ad builds show the panel";
    EXPECT_EQ(panel->siblingIndex(), 0u) << "the panel is the UI root's first child";
    EXPECT_EQ(find(kSkip + "InputField")->getComponent<engine::ui::InputField>()->text(), "37");
    EXPECT_TRUE(logs.contains("37")) << logs.text();
    EXPECT_EQ(game::PlayerPrefsMgr::Instance().GamePass, 37);

    engine::Node* piece = find("GameRoot(Clone)/LevelRoot/Level37(Clone)");
    ASSERT_NE(piece, nullptr) << "piece 37 is built";
    EXPECT_NE(find("GameRoot(Clone)/LevelRoot/Level38(Clone)"), nullptr) << "with the next one";
    engine::Node* start = piece->find("BeGin/StartPoint");
    engine::Node* ball = find("GameRoot(Clone)/PlayerRoot/Ball_Rg");
    ASSERT_TRUE(start && ball);
    // The start pose is 5 units along the start point's forward axis and 0.55 above it. The 1-unit
    // tolerance leaves room for movement between the press and the end of the run.
    const engine::Vec3 expected = start->position() + start->forward() * 5.0f + engine::Vec3(0, 0.55f, 0);
    EXPECT_LT(glm::distance(ball->position(), expected), 1.0f) << "the ball stands at the piece's start";
}

TEST_F(LevelJumpPanel, AFieldWithoutALevelIsLoggedAndIgnored) {
    // One step types two characters. The first is not a digit and is dropped, while the minus
    // passes as a possible sign, so the button submits "-", which no integer parse accepts.
    play(nlohmann::json::array({{{"at", 3.0}, {"click", kSkip + "InputField"}},
                                {{"at", 3.2}, {"type", "关-"}},
                                {{"at", 3.5}, {"click", kSkip + "SkipBtn"}}}),
         4.0);
    EXPECT_EQ(find(kSkip + "InputField/Text")->getComponent<engine::ui::Text>()->text(), "-")
        << "the digits filter keeps only the leading minus";
    EXPECT_TRUE(logs.contains("关卡跳转: 不是整数: \"-\"")) << logs.text();
    // Level 1 is the fresh profile's level, so both checks show that the refused text changed
    // neither the progress nor the built piece.
    EXPECT_EQ(game::PlayerPrefsMgr::Instance().GamePass, 1);
    EXPECT_NE(find("GameRoot(Clone)/LevelRoot/Level1(Clone)"), nullptr);
}

}  // namespace
