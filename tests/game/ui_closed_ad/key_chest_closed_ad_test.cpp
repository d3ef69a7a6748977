// The key chest of a closed-ad build: its extra-keys advert counts as watched at once.
#include <gtest/gtest.h>

#include "game/core/PlayerPrefsMgr.h"
#include "game/ui/OpenBoxUIPanel.h"
#include "sdk/core/KxUtils.h"
#include "tests/game/ui/flow/ui_flow.h"

using namespace uitest;

namespace {

// Opens the chest directly with three keys, spends them on coin boxes and presses the extra-keys
// button, which must refill the keys with no advert to wait for.
const std::string kChest = "UIPanel/OpenBoxUIPanel(Clone)";

class ClosedAdChest : public UiFlow {};

TEST_F(ClosedAdChest, TheExtraKeysAdvertGrantsAtOnce) {
    boot({"GameKey=3"});
    if (engine::Node* main = find("UIPanel/MainUIPanel(Clone)")) main->destroy();
    frames(1);
    auto* chest = game::OpenUIPanelAs<game::OpenBoxUIPanel>("OpenBoxUIPanel");
    ASSERT_NE(chest, nullptr);
    frames(1);
    openCoinBoxes(3);
    // The button appears only some time after the third box, so the test polls for up to four
    // seconds.
    ASSERT_TRUE(runUntil([this] { return find(kChest + "/BG/GetKey_But")->activeSelf(); }, 4));
    click(kChest + "/BG/GetKey_But");
    // Checked right after the click's two frames, so a delayed grant would fail here.
    EXPECT_EQ(game::PlayerPrefsMgr::Instance().GameKey, 3);
    EXPECT_FALSE(find(kChest + "/BG/GetKey_But")->activeSelf());
    EXPECT_FALSE(chest->OpenBox_bool);
}

}  // namespace
