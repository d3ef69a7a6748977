// The result screen: the 50-coin payout, the multiplied payouts under the sweeping pointer, the
// level advance, failed adverts, the revive and the restart.
#include <gtest/gtest.h>

#include "engine/scene/registry.h"
#include "engine/storage/stored_settings.h"
#include "engine/ui/text.h"
#include "game/core/GameRoot_Taye.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/ui/GameOverUIPanel.h"
#include "game/ui/UIPanelBase.h"
#include "sdk/core/KxUtils.h"
#include "tests/game/ui/ui_flow.h"

using namespace uitest;
using game::GameOverUIPanel;

namespace {

const std::string kResult = "UIPanel/GameOverUIPanel(Clone)";

// The lookups in cellLit and text accept a missing node and return a plain value, so they can be
// polled while panels come and go, and a wrong path shows up as a failed comparison.
class ResultScreen : public UiFlow {
protected:
    // Opens the result screen as the sky controller does at a win or at the last life lost.
    GameOverUIPanel& open(bool win) {
        // The main screen has handed over to the run by then.
        if (engine::Node* main = find("UIPanel/MainUIPanel(Clone)")) main->destroy();
        // Gives the destroyed main screen a frame to leave the scene before the result panel
        // opens.
        frames(1);
        engine::Node* panel = game::OpenUIPanel("GameOverUIPanel");
        EXPECT_NE(panel, nullptr);
        auto* link = dynamic_cast<game::ResultScreenLink*>(panel->getComponent("GameOverUIPanel"));
        EXPECT_NE(link, nullptr) << "the sky controller reaches the screen through its link";
        // StartInFo is called through the link interface, the route the game itself takes. The
        // cast back to GameOverUIPanel relies on that class deriving from ResultScreenLink.
        link->StartInFo(win);
        return static_cast<GameOverUIPanel&>(*link);
    }
    // A marker that cannot be found counts as unlit.
    bool cellLit(int cell) {
        engine::Node* marker = find(kResult + "/GameWin/Root_Multiple/#" + std::to_string(cell));
        return marker && marker->activeSelf();
    }
    std::string text(const std::string& path) {
        auto* t = find(path) ? find(path)->getComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : "<no text>";
    }
    // Waits for the coin flight and the payout: the main screen is back.
    void awaitMainScreen() {
        // ASSERT_TRUE leaves only this helper when the limit of 5 runs out. The calling test goes
        // on with its own checks, which then fail as well.
        ASSERT_TRUE(runUntil([this] { return find("UIPanel/MainUIPanel(Clone)") != nullptr; }, 5));
        frames(1);
    }
    // The fallback -1 matches no value expected in these tests, so a key that was never stored
    // cannot pass for a stored one.
    int storedInt(const std::string& key) {
        return scene().service<engine::StoredSettings>()->store().getInt(key, -1);
    }
};

TEST_F(ResultScreen, NextLevelPaysFiftyCoinsAndAdvancesTheSkyLevel) {
    boot({"Money=120", "GamePass=4"});
    open(true);
    EXPECT_EQ(text(kResult + "/GameWin/Money/Text"), "+50");
    EXPECT_EQ(text(kResult + "/Money/Text"), "120");
    click(kResult + "/GameWin/NextLevel_But");
    EXPECT_FALSE(find(kResult + "/GameWin/Advertising_But")->activeSelf())
        << "both buttons go while coins fly";
    awaitMainScreen();

    const auto& profile = game::PlayerPrefsMgr::Instance();
    // 120 + 50 = 170 and level 4 + 1 = 5, checked both in the live profile and in the store,
    // because the two are written separately.
    EXPECT_EQ(profile.Money, 170);
    EXPECT_EQ(profile.GamePass, 5);
    EXPECT_EQ(storedInt("Money"), 170);
    EXPECT_EQ(storedInt("GamePass"), 5) << "the main screen stored the new level";
    EXPECT_EQ(text("UIPanel/MainUIPanel(Clone)/Root_Pass/#1/#0"), "5");
    const auto trace = finish();
    // The log names level 4, the one just won, although the profile already stands at 5.
    EXPECT_TRUE(logged(trace, "GameWin 游戏名: Altrix, 关卡数：4"));
    EXPECT_EQ(recordsOf(trace, "event", "name", "WinRotate").size(), 1u);
    // No other panel may record a close after the coin flight has closed.
    EXPECT_EQ(panels(trace, "close").back(), "CoinTweenUIPanel");
}

// A cell index counted from 0 and the whole payout it gives, not the multiplier: 250 coins stand
// for 5 × 50.
struct MultiplierCase {
    int cell;
    int coins;
};

class MultipliedPayout : public ResultScreen, public ::testing::WithParamInterface<MultiplierCase> {};

// Traced for cell 2: both texts read "+250", arrowsMultiple is 5, and since a fresh profile holds
// no coins the purse ends at exactly 250. The level goes from 1 to 2, as after an ordinary win.
TEST_P(MultipliedPayout, AGrantedAdvertPaysFiftyTimesTheCellUnderThePointer) {
    const MultiplierCase& c = GetParam();
    boot();
    GameOverUIPanel& panel = open(true);
    // The pointer visits 3, 4, 3, 2, 1, 0: wait until it has landed on the wanted cell.
    ASSERT_TRUE(runUntil([&] { return cellLit(c.cell); }, 4));
    const std::string reward = "+" + std::to_string(c.coins);
    EXPECT_EQ(text(kResult + "/GameWin/Money/Text"), reward);
    EXPECT_EQ(text(kResult + "/GameWin/Advertising_But/Text"), reward);
    // Landing on a cell must also put out the one lit before it, so all five are compared.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(cellLit(i), i == c.cell) << "only the reached cell is lit";
    EXPECT_EQ(panel.arrowsMultiple * 50, c.coins);

    // No frames are run between finding the cell lit and this click, because the pointer would
    // sweep on and change the payout.
    click(kResult + "/GameWin/Advertising_But");
    awaitMainScreen();
    EXPECT_EQ(game::PlayerPrefsMgr::Instance().Money, c.coins);
    EXPECT_EQ(game::PlayerPrefsMgr::Instance().GamePass, 2);
    const auto trace = finish();
    EXPECT_TRUE(logged(trace, "激励成功"));
    const auto opened = panels(trace, "open");
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "TipsUIPanel"), 1) << "the success toast";
}

// The five multipliers are 2, 3, 5, 3 and 2. By the visiting order cell 0 is reached last, on the
// sixth landing, so the wait of 4 in the test has to cover the whole sweep.
INSTANTIATE_TEST_SUITE_P(ResultScreen, MultipliedPayout,
                         ::testing::Values(MultiplierCase{0, 100}, MultiplierCase{1, 150},
                                           MultiplierCase{2, 250}, MultiplierCase{3, 150},
                                           MultiplierCase{4, 100}));

// Regression: before the pointer first lands no multiplier is chosen; a grant then paid 0 coins
// although every text offered +50.
TEST_F(ResultScreen, AnAdvertGrantedBeforeThePointerFirstLandsPaysTheFiftyOnOffer) {
    boot();
    open(true);
    // Nothing is waited for after the screen opens, so no cell has been reached yet. The purse
    // starts at 0, which makes the 50 checked below the whole payout.
    click(kResult + "/GameWin/Advertising_But");
    awaitMainScreen();
    EXPECT_EQ(game::PlayerPrefsMgr::Instance().Money, 50);
}

TEST_F(ResultScreen, AFailedAdvertResumesThePointerAndNextStillPaysFifty) {
    boot();
    open(true);
    // Cell 4 is the second stop of the sweep, so the pointer is known to be running before the
    // advert interrupts it.
    ASSERT_TRUE(runUntil([&] { return cellLit(4); }, 2));
    // An SDK that is not ready fails every rewarded video.
    KxUtils::commonIsInit = false;
    click(kResult + "/GameWin/Advertising_But");
    // The flag is static and outlives this test, so it is set back at once. That works only
    // because the advert's outcome is settled during the click.
    KxUtils::commonIsInit = true;
    // The step towards cell 3 had begun when the advert stopped it; the pointer goes on to cell 2.
    ASSERT_TRUE(runUntil([&] { return cellLit(2); }, 1.5)) << "the pointer moves on from where it stood";
    EXPECT_EQ(text(kResult + "/GameWin/Money/Text"), "+250");
    EXPECT_TRUE(find(kResult + "/GameWin/NextLevel_But")->activeSelf());

    // The screen offers +250 at this moment, yet the plain button must pay the flat 50. A
    // multiplier left over from the failed advert would show in the purse.
    click(kResult + "/GameWin/NextLevel_But");
    awaitMainScreen();
    EXPECT_EQ(game::PlayerPrefsMgr::Instance().Money, 50);
    const auto trace = finish();
    EXPECT_FALSE(logged(trace, "激励成功"));
    const auto opened = panels(trace, "open");
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "TipsUIPanel"), 1) << "the failure toast";
}

TEST_F(ResultScreen, TheWaterCourseAdvancesItsOwnCounterAndRebuildsTheCourse) {
    // The sky counter starts at 12 so that a win credited to the wrong course is noticed:
    // afterwards it must still be 12 while the water counter has gone from 1 to 2.
    boot({"GamePass=12", "IS_Tishi=0"});
    click("UIPanel/MainUIPanel(Clone)/Pattern_But/#2");
    ASSERT_TRUE(game::GameRoot_Taye::Is(game::GameName::Marivo));
    open(true);
    EXPECT_FALSE(find(kResult + "/Root_Key")->activeSelf()) << "no keys on the water course";
    click(kResult + "/GameWin/NextLevel_But");
    awaitMainScreen();
    EXPECT_EQ(game::PlayerPrefsMgr::Instance().GamePass_Water, 2);
    EXPECT_EQ(game::PlayerPrefsMgr::Instance().GamePass, 12);
    EXPECT_EQ(storedInt("GamePass_Water"), 2);
    // With the water counter at 2 the node expected is Water_Level3, so the number in the name
    // runs one ahead of the counter here.
    EXPECT_NE(find("GameRoot_Water(Clone)/LevelRoot/Water_Level3(Clone)"), nullptr)
        << "the next level is built";
    EXPECT_EQ(recordsOf(finish(), "event", "name", "gameRestarte").size(), 1u);
}

TEST_F(ResultScreen, AGrantedReviveRefillsTheLivesAndPutsTheBallBack) {
    // Starts with no lives left, the state in which a run is lost.
    boot({"Hp=0"});
    open(false);
    EXPECT_FALSE(find(kResult + "/GameWin")->activeSelf());
    click(kResult + "/GameLose/Advertising_But");
    frames(2);
    EXPECT_EQ(find(kResult), nullptr);
    EXPECT_NE(find("UIPanel/GameUIPanel"), nullptr) << "the HUD is back";
    // Refilled to five, then the sky course's respawn spends one.
    EXPECT_EQ(game::PlayerPrefsMgr::Instance().Hp, 4);
    // A refill alone would store 5, so the stored 4 also shows that the respawn ran and that its
    // result was saved.
    EXPECT_EQ(storedInt("Hp"), 4);
    const auto trace = finish();
    EXPECT_EQ(recordsOf(trace, "event", "name", "ballDie").size(), 1u);
    EXPECT_TRUE(logged(trace, "GameFail 游戏名: Altrix, 关卡数：1"));
}

// A loss has no coin flight to wait for, so a single frame after the click is enough to find the
// main screen back.
TEST_F(ResultScreen, RestartReturnsToTheMainScreenAndResetsTheCourse) {
    boot();
    open(false);
    click(kResult + "/GameLose/Restart_But");
    frames(1);
    EXPECT_EQ(find(kResult), nullptr);
    EXPECT_NE(find("UIPanel/MainUIPanel(Clone)"), nullptr);
    EXPECT_EQ(game::PlayerPrefsMgr::Instance().Money, 0) << "a loss pays nothing";
    EXPECT_EQ(recordsOf(finish(), "event", "name", "gameRestarte").size(), 1u);
}

}  // namespace
