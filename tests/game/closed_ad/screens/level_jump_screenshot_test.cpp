// The closed-ad main screen with its level-jump panel, the field focused and a level typed,
// drawn headless through the real renderer. The picture stays in the build tree for review.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/app/runtime.h"
#include "engine/base/bitmap.h"
#include "engine/ui/rect.h"
#include "game/boot/GameBoot.h"

namespace {

TEST(LevelJumpScreen, TheFocusedFieldShowsItsDigitsAndCaret) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("altrix-jump-screen-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto picture = std::filesystem::path(ALTRIX_BINARY_DIR) / "screens" / "level_jump_focused.png";
    std::filesystem::create_directories(picture.parent_path());
    std::filesystem::remove(picture);
    const nlohmann::json steps = nlohmann::json::array(
        {{{"at", 3.0}, {"click", "UIPanel/SkipPass/Skip/InputField"}}, {{"at", 3.3}, {"type", "37"}}});
    std::ofstream(dir / "input.json") << nlohmann::json{{"steps", steps}}.dump();

    game::resetGame();
    engine::RunOptions options;
    options.headless = true;
    options.seconds = 5;
    options.dataDir = (dir / "data").string();
    options.input = (dir / "input.json").string();
    options.screenshot = picture.string();
    options.screenshotFrame = 210;  // 3.5 s: inside the caret's first visible half-second
    options.epochMs = 1'800'000'000'000;
    std::string error;
    auto runtime = engine::Runtime::create(options, error);
    ASSERT_TRUE(runtime) << error;
    ASSERT_TRUE(game::bootGame(*runtime, std::string(ALTRIX_SOURCE_DIR) + "/assets",
                               std::string(ALTRIX_BINARY_DIR) + "/assets"));
    runtime->run();
    const engine::Vec2 field =
        engine::ui::canvasCentre(*runtime->scene().root().find("UIPanel/SkipPass/Skip/InputField"));
    runtime.reset();
    game::resetGame();
    std::filesystem::remove_all(dir);
    if (!std::filesystem::exists(picture)) FAIL() << "no OpenGL";

    const auto image = engine::loadBitmap(picture);
    ASSERT_TRUE(image);
    // The field is white where no digit or caret is drawn.
    const float sx = image->width() / 1080.0f, sy = image->height() / 1920.0f;
    const glm::u8vec4 white =
        image->at(static_cast<int>((field.x + 150) * sx), static_cast<int>((1920 - field.y) * sy));
    EXPECT_GT(std::min({white.r, white.g, white.b}), 230);
    // The digits are dark on it, left of the middle.
    int dark = 0;
    for (int x = static_cast<int>((field.x - 170) * sx); x < static_cast<int>((field.x - 60) * sx); ++x) {
        const glm::u8vec4 p = image->at(x, static_cast<int>((1920 - field.y) * sy));
        dark += std::max({p.r, p.g, p.b}) < 120;
    }
    EXPECT_GT(dark, 3) << "the typed level shows in dark digits";
}

}  // namespace
