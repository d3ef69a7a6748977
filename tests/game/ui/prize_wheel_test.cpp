// The prize wheel: a granted advert spins it onto a random sector and pays exactly that sector's
// coins, its buttons stay hidden while anything runs, and a failed advert changes nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/storage/stored_settings.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/ui/TurntableUIPanel.h"
#include "sdk/core/KxUtils.h"
#include "tests/game/ui/flow/ui_flow.h"

using namespace uitest;
using game::PlayerPrefsMgr;
using game::TurntableUIPanel;

namespace {

const std::string kWheel = "UIPanel/TurntableUIPanel(Clone)";

class PrizeWheel : public UiFlow {
protected:
    TurntableUIPanel& open() {
        click(kMain + "/Turntable_But/But");
        frames(1);
        EXPECT_EQ(find(kMain), nullptr);
        return *find(kWheel)->getComponent<TurntableUIPanel>();
    }
    bool buttonsShown() {
        return find(kWheel + "/Black_But")->activeSelf() && find(kWheel + "/Draw_But")->activeSelf();
    }
    bool buttonsHidden() {
        return !find(kWheel + "/Black_But")->activeSelf() && !find(kWheel + "/Draw_But")->activeSelf();
    }
    // The wheel's angle, turned back to a sector: sector i is under the pointer at −45·i.
    int sectorUnderThePointer() {
        const float z = find(kWheel + "/Turntable/Root_Turntable")->localEulerAngles().z;
        return static_cast<int>(std::lround((360 - z) / 45)) % 8;
    }
    int storedMoney() { return scene().service<engine::StoredSettings>()->store().getInt("Money", -1); }
};

TEST_F(PrizeWheel, ShowsThePrizesAndTheKeysHeld) {
    boot({"Money=120", "GameKey=2"});
    open();
    const int prizes[8] = {200, 1000, 50, 800, 100, 1500, 150, 2000};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(textAt(find(kWheel + "/Turntable/Root_Turntable/#" + std::to_string(i) + "/#0")),
                  "+" + std::to_string(prizes[i]));
    EXPECT_EQ(textAt(find(kWheel + "/Money/Text")), "120");
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(find(kWheel + "/Root_Key/#" + std::to_string(slot) + "/#0")->activeSelf(), slot < 2)
            << slot;
    EXPECT_FALSE(find(kWheel + "/Turntable/#1")->activeSelf()) << "no highlight before a spin";

    click(kWheel + "/Black_But");
    frames(1);
    EXPECT_EQ(find(kWheel), nullptr);
    EXPECT_NE(find(kMain), nullptr);
}

// Three spins in a row: each pays the sector the wheel stopped under the pointer, and neither
// button can be pressed while the spin or the coins run.
TEST_F(PrizeWheel, EachGrantedSpinPaysTheSectorUnderThePointer) {
    boot({"Money=120"});
    TurntableUIPanel& wheel = open();
    int purse = 120;
    for (int spin = 0; spin < 3; ++spin) {
        click(kWheel + "/Draw_But");
        ASSERT_TRUE(buttonsHidden()) << "the advert was granted at once and the wheel turns";
        seconds(TurntableUIPanel::kSpinSeconds / 2);
        EXPECT_TRUE(buttonsHidden()) << "mid-spin";
        ASSERT_TRUE(runUntil([this] { return find("UIPanel/CoinTweenUIPanel(Clone)") != nullptr; }, 4));
        EXPECT_TRUE(buttonsHidden()) << "while the coins fly";
        EXPECT_EQ(sectorUnderThePointer(), wheel.rewardIndex) << "the sector shown is the sector paid";
        EXPECT_TRUE(find(kWheel + "/Turntable/#1")->activeSelf()) << "the highlight";
        EXPECT_EQ(PlayerPrefsMgr::Instance().Money, purse) << "paid when the coins arrive";

        ASSERT_TRUE(runUntil([this] { return buttonsShown(); }, 4));
        purse += TurntableUIPanel::kPrizes[static_cast<size_t>(wheel.rewardIndex)];
        EXPECT_EQ(PlayerPrefsMgr::Instance().Money, purse);
        EXPECT_EQ(storedMoney(), purse);
        EXPECT_EQ(textAt(find(kWheel + "/Money/Text")), std::to_string(purse));
        frames(2);
    }
    const auto trace = finish();
    EXPECT_EQ(recordsOf(trace, "sound", "clip", "TurntableClick").size(), 3u);
    EXPECT_EQ(recordsOf(trace, "sound", "clip", "AwardClick").size(), 3u);
    EXPECT_EQ(panels(trace, "open").back(), "CoinTweenUIPanel");
}

TEST_F(PrizeWheel, AFailedAdvertLeavesThePurseAndTheWheelUntouched) {
    boot({"Money=120"});
    open();
    const auto before = find(kWheel + "/Turntable/Root_Turntable")->localEulerAngles();
    KxUtils::commonIsInit = false;  // an SDK that is not ready fails every rewarded video
    click(kWheel + "/Draw_But");
    KxUtils::commonIsInit = true;
    seconds(TurntableUIPanel::kSpinSeconds + 3);
    EXPECT_TRUE(buttonsShown());
    EXPECT_EQ(find(kWheel + "/Turntable/Root_Turntable")->localEulerAngles(), before);
    EXPECT_FALSE(find(kWheel + "/Turntable/#1")->activeSelf());
    EXPECT_EQ(PlayerPrefsMgr::Instance().Money, 120);
    const auto trace = finish();
    EXPECT_TRUE(recordsOf(trace, "sound", "clip", "TurntableClick").empty());
}

}  // namespace
