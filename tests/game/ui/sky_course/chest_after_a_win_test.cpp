// The key chest reached the way players reach it: a sky level won on the real sky course while
// three keys are held, then left through its close button to the win screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/input.h"
#include "engine/input/script.h"
#include "engine/scene/registry.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/play/Register.h"
#include "game/props/Register.h"
#include "game/ui/OpenBoxUIPanel.h"
#include "tests/game/ui/ui_flow.h"

using namespace uitest;

namespace {

const std::string kChest = "UIPanel/OpenBoxUIPanel(Clone)";

class WinWithKeys : public UiFlow {
protected:
    // The real sky root and controller on three small course pieces.
    void SetUp() override {
        UiFlow::SetUp();
        const auto pieces = std::filesystem::path(ALTRIX_SOURCE_DIR) / "tests/game/play/pieces/GameLevels";
        std::filesystem::copy(pieces, assets / "GameLevels", std::filesystem::copy_options::recursive);
        game::registerPlayComponents(engine::ComponentRegistry::shared());
        game::registerPropComponents(engine::ComponentRegistry::shared());
    }
    void startRun() {
        auto& input = *scene().service<engine::Input>();
        input.press(engine::InputScript::toScreen({540, 1100}, input.screenSize()));
        frames(2);
        input.release();
        frames(2);
    }
    // The controller's test shortcut: the ball is put on the finish.
    void reachTheFinish() {
        auto& input = *scene().service<engine::Input>();
        input.pressKey("space");
        frames(1);
        input.releaseKey("space");
    }
};

TEST_F(WinWithKeys, AWonSkyLevelOpensTheChestWhichClosesToTheWinScreen) {
    boot({"GameKey=3", "GamePass=1"});
    startRun();
    ASSERT_NE(find("UIPanel/GameUIPanel"), nullptr) << "the run started";
    reachTheFinish();
    ASSERT_TRUE(runUntil([this] { return find(kChest) != nullptr; }, 4))
        << "the chest follows the win flight";
    EXPECT_EQ(find("UIPanel/GameOverUIPanel(Clone)"), nullptr) << "instead of the result screen";
    auto* chest = find(kChest)->getComponent<game::OpenBoxUIPanel>();
    ASSERT_NE(chest, nullptr);
    frames(1);

    openCoinBoxes(3);
    ASSERT_TRUE(runUntil([this] { return find(kChest + "/BG/Black")->activeSelf(); }, 4));
    click(kChest + "/BG/Black");
    frames(1);
    EXPECT_EQ(find(kChest), nullptr);
    EXPECT_EQ(find("UIPanel/GameUIPanel"), nullptr) << "the result screen took the HUD away";
    ASSERT_NE(find("UIPanel/GameOverUIPanel(Clone)/GameWin"), nullptr);
    EXPECT_TRUE(find("UIPanel/GameOverUIPanel(Clone)/GameWin")->activeSelf());
    EXPECT_EQ(game::PlayerPrefsMgr::Instance().GameKey, 0);

    const auto opened = panels(finish(), "open");
    EXPECT_EQ(opened, (std::vector<std::string>{"LoadingUIPanel", "MainUIPanel", "GameUIPanel",
                                                "OpenBoxUIPanel", "GameOverUIPanel"}));
}

}  // namespace
