// The key chest: one key per box, the turn's coins counted into the purse, the ball box granting
// the first skin not owned, the extra-keys advert turn (once) and the way out to the win screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/storage/stored_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/ui/OpenBoxUIPanel.h"
#include "sdk/core/KxUtils.h"
#include "tests/game/ui/flow/ui_flow.h"

using namespace uitest;
using game::OpenBoxUIPanel;
using game::PlayerPrefsMgr;

namespace {

// The tests open the chest alone, tap boxes by index and compare three views of the result: the
// nodes on screen, the preferences singleton and the stored settings. Prizes and the place of the
// ball box are read from the panel's own fields, so the expected sums hold whatever the chest
// contains. A turn is three keys; after the first one the tests wait for the choice between the
// advert and the way out, and after the second for the chest to disappear. Node paths mix names
// with child indexes, so they depend on the order of children in the template.
const std::string kChest = "UIPanel/OpenBoxUIPanel(Clone)";

class KeyChest : public UiFlow {
protected:
    // Opens the chest as the sky controller does after a win with three keys.
    OpenBoxUIPanel& open() {
        // The main screen is removed first and a frame passes, so the chest opens without it.
        if (engine::Node* main = find("UIPanel/MainUIPanel(Clone)")) main->destroy();
        frames(1);
        auto* chest = game::OpenUIPanelAs<OpenBoxUIPanel>("OpenBoxUIPanel");
        EXPECT_NE(chest, nullptr);
        frames(1);
        return *chest;
    }
    // Inside a box, child #0 is the picture, #1 holds the coin label and #2 is the button, so
    // tap(3) clicks "BG/Root_Box/#3/#2".
    void tap(int box) { click(kChest + "/BG/Root_Box/#" + std::to_string(box) + "/#2"); }
    // A node that does not exist counts as not shown, which lets callers ask after the chest has
    // gone. Only the node's own flag is read, not its parents'.
    bool shown(const std::string& path) {
        engine::Node* n = find(kChest + "/" + path);
        return n && n->activeSelf();
    }
    // GetKey_But asks for the advert and Black closes the chest; the choice counts as offered only
    // when both are there.
    bool choiceShown() { return shown("BG/GetKey_But") && shown("BG/Black"); }
    // The boxes with coins in them, in index order.
    static std::vector<int> coinBoxes(const OpenBoxUIPanel& chest) {
        // The ball box is left out, so positions in this list are not box numbers: with the ball
        // in box 1 the list starts 0, 2, 3. The two-turn test takes six entries and so needs at
        // least seven boxes.
        std::vector<int> boxes;
        for (int i = 0; i < OpenBoxUIPanel::kBoxes; ++i)
            if (i != chest.awardballIndex) boxes.push_back(i);
        return boxes;
    }
    static int prizes(const OpenBoxUIPanel& chest, const std::vector<int>& boxes) {
        int sum = 0;
        for (int i : boxes) sum += chest.awardArr[static_cast<size_t>(i)];
        return sum;
    }
    int storedInt(const std::string& key) {
        // The default of -1 tells a key that was never stored from one stored as 0.
        return scene().service<engine::StoredSettings>()->store().getInt(key, -1);
    }
    int keysLit() {
        int lit = 0;
        for (int i = 0; i < 3; ++i) lit += shown("BG/Root_Key/#" + std::to_string(i) + "/#0");
        return lit;
    }
};

TEST_F(KeyChest, EachBoxCostsOneKeyAndTheTurnPaysTheSumOfItsBoxes) {
    boot({"GameKey=3", "Money=100"});
    OpenBoxUIPanel& chest = open();
    EXPECT_EQ(keysLit(), 3);
    EXPECT_FALSE(choiceShown()) << "the way out comes after the turn";
    for (int i = 0; i < OpenBoxUIPanel::kBoxes; ++i) {
        const int prize = chest.awardArr[static_cast<size_t>(i)];
        if (i == chest.awardballIndex) {
            EXPECT_EQ(prize, 0) << "the ball box pays no coins";
            continue;
        }
        // Prizes are multiples of ten from 10 to 290: 290 passes, 295 and 300 do not.
        EXPECT_TRUE(prize >= 10 && prize <= 290 && prize % 10 == 0) << "box " << i << ": " << prize;
    }

    const std::vector<int> boxes = coinBoxes(chest);
    tap(boxes[0]);
    EXPECT_EQ(PlayerPrefsMgr::Instance().GameKey, 2);
    EXPECT_EQ(keysLit(), 2);
    EXPECT_FALSE(shown("TiShi")) << "the hint goes at the first tap";
    tap(boxes[0]);
    EXPECT_EQ(PlayerPrefsMgr::Instance().GameKey, 2) << "an opened box costs nothing";
    // The two taps after this comment's first line of play take the keys from 2 to 0, so the tap
    // on boxes[3] finds none left and its entry in boxArr stays false.
    tap(boxes[1]);
    tap(boxes[2]);
    tap(boxes[3]);
    EXPECT_EQ(PlayerPrefsMgr::Instance().GameKey, 0) << "a fourth box in a turn is ignored";
    EXPECT_FALSE(chest.boxArr[static_cast<size_t>(boxes[3])]);

    ASSERT_TRUE(runUntil([&] { return choiceShown(); }, 4)) << "count-up done, the choice is offered";
    // The purse starts at 100, so prizes of 10, 200 and 50 would give 360. The same total is then
    // expected in memory, in the store and on the counter.
    const int paid = 100 + prizes(chest, {boxes[0], boxes[1], boxes[2]});
    EXPECT_EQ(PlayerPrefsMgr::Instance().Money, paid);
    EXPECT_EQ(storedInt("Money"), paid);
    auto* counter = find(kChest + "/Money/Text")->getComponent<engine::ui::Text>();
    EXPECT_EQ(counter->text(), std::to_string(paid));
    for (int i : {boxes[0], boxes[1], boxes[2]}) {
        const auto* label =
            find(kChest + "/BG/Root_Box/#" + std::to_string(i) + "/#1/#0")->getComponent<engine::ui::Text>();
        // Comparing two booleans checks both directions: a prize of 200 must be red and one of 190
        // must not be.
        EXPECT_EQ(label->colour() == engine::Vec4(1, 0, 0, 1), chest.awardArr[static_cast<size_t>(i)] >= 200)
            << "big prizes read in red, box " << i;
    }
    EXPECT_FALSE(chest.boxArr[static_cast<size_t>(boxes[3])]);
    auto* rest = find(kChest + "/BG/Root_Box/#" + std::to_string(boxes[3]) + "/#2")
                     ->getComponent<engine::ui::Button>();
    EXPECT_FALSE(rest->interactable()) << "closed boxes rest until more keys come";
}

TEST_F(KeyChest, AsksForTheBannerOfItsLocationAndNoInterstitialUnlessConfigured) {
    boot({"GameKey=3"});
    // Nothing is tapped, so the banner request has to come from opening the chest.
    open();
    const auto trace = finish();
    EXPECT_TRUE(logged(trace, "展示Banner广告 #location=3"));
    EXPECT_FALSE(logged(trace, "展示插屏广告")) << "isInterstitial_OpenBoxUIPanel is not \"true\"";
}

// Ownership of the four skins before the chest opens, as 0 or 1, and the index of the skin the
// ball box must then give.
struct SkinCase {
    std::array<int, 4> owned;
    int granted;
};

class BallBox : public KeyChest, public ::testing::WithParamInterface<SkinCase> {};

TEST_P(BallBox, GrantsTheFirstSkyBallSkinNotYetOwned) {
    const SkinCase& c = GetParam();
    std::vector<std::string> sets{"GameKey=3"};
    for (int i = 0; i < 4; ++i)
        sets.push_back("PlayerBallSkin" + std::to_string(i) + "=" + std::to_string(c.owned[i]));
    boot(sets);
    OpenBoxUIPanel& chest = open();
    EXPECT_EQ(chest.configIndex, c.granted);
    const auto picture =
        engine::ui::Sprite::load(scene().resources(), "Sprites/Ball_Image_" + std::to_string(c.granted));
    const std::string ballBox = kChest + "/BG/Root_Box/#" + std::to_string(chest.awardballIndex);
    EXPECT_EQ(find(ballBox + "/#0")->getComponent<engine::ui::Image>()->sprite().image, picture.image);
    EXPECT_EQ(find(kChest + "/BG/BAll/_BAll")->getComponent<engine::ui::Image>()->sprite().image,
              picture.image)
        << "the prize on show above the boxes";
    EXPECT_FALSE(shown("BG/Root_Box/#" + std::to_string(chest.awardballIndex) + "/#1")) << "no coin label";

    tap(chest.awardballIndex);
    // Checked before the other boxes are tapped, so the skin must be granted and stored by the tap
    // itself and not at the end of the turn.
    EXPECT_TRUE(PlayerPrefsMgr::Instance().PlayerBallSkin[static_cast<size_t>(c.granted)]);
    EXPECT_EQ(storedInt("PlayerBallSkin" + std::to_string(c.granted)), 1) << "saved at once";
    const std::vector<int> boxes = coinBoxes(chest);
    // The ball box has used one of the three keys, so two coin boxes complete the turn.
    tap(boxes[0]);
    tap(boxes[1]);
    ASSERT_TRUE(runUntil([&] { return choiceShown(); }, 4));
    EXPECT_EQ(PlayerPrefsMgr::Instance().Money, prizes(chest, {boxes[0], boxes[1]}))
        << "the ball box adds nothing";
    // Covers the other skins too: those owned stay owned, and no second one is granted.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PlayerPrefsMgr::Instance().PlayerBallSkin[static_cast<size_t>(i)],
                  c.owned[i] || i == c.granted);
}

// The cases are the first gap right after skin 0, a gap at 2 with skin 3 already owned, and no gap
// at all, where the choice falls back to skin 0.
INSTANTIATE_TEST_SUITE_P(KeyChest, BallBox,
                         ::testing::Values(SkinCase{{1, 0, 0, 0}, 1}, SkinCase{{1, 1, 0, 1}, 2},
                                           SkinCase{{1, 1, 1, 1}, 0}));

TEST_F(KeyChest, TheExtraKeysAdvertGivesOneMoreTurnThenTheChestClosesOnTheWinScreen) {
    boot({"GameKey=3", "GamePass=6"});
    OpenBoxUIPanel& chest = open();
    const std::vector<int> boxes = coinBoxes(chest);
    // Both sums are taken now because the reference points into a panel that is gone after the
    // second turn.
    const int firstTurn = prizes(chest, {boxes[0], boxes[1], boxes[2]});
    const int secondTurn = prizes(chest, {boxes[3], boxes[4], boxes[5]});
    for (int i = 0; i < 3; ++i) tap(boxes[static_cast<size_t>(i)]);
    ASSERT_TRUE(runUntil([&] { return choiceShown(); }, 4));

    click(kChest + "/BG/GetKey_But");
    EXPECT_EQ(PlayerPrefsMgr::Instance().GameKey, 3);
    EXPECT_EQ(storedInt("GameKey"), 3);
    EXPECT_EQ(keysLit(), 3);
    EXPECT_FALSE(choiceShown());
    EXPECT_TRUE(shown("TiShi"));
    // The advert refills the keys only; the purse still holds just the first turn's coins.
    EXPECT_EQ(PlayerPrefsMgr::Instance().Money, firstTurn);

    // Three boxes in quick succession, faster than one reveal.
    for (int i = 3; i < 6; ++i) tap(boxes[static_cast<size_t>(i)]);
    EXPECT_EQ(PlayerPrefsMgr::Instance().GameKey, 0);
    bool offeredAgain = false;
    // The condition also samples the choice on each call, so a brief second offer is remembered
    // even though the chest is gone by the end. It tests for the chest first, since its
    // disappearance ends the wait.
    ASSERT_TRUE(runUntil(
        [&] {
            if (!find(kChest)) return true;
            offeredAgain = offeredAgain || choiceShown();
            return false;
        },
        5))
        << "the second turn closes the chest by itself";
    EXPECT_FALSE(offeredAgain) << "the advert is offered once";
    EXPECT_EQ(PlayerPrefsMgr::Instance().Money, firstTurn + secondTurn);
    EXPECT_EQ(storedInt("Money"), firstTurn + secondTurn);
    ASSERT_NE(find("UIPanel/GameOverUIPanel(Clone)"), nullptr);
    EXPECT_TRUE(find("UIPanel/GameOverUIPanel(Clone)/GameWin")->activeSelf()) << "the win variant";

    const auto trace = finish();
    EXPECT_TRUE(logged(trace, "激励成功"));
    // Counted over the whole trace, because finding the node above would not reveal a result
    // screen opened twice.
    const auto opened = panels(trace, "open");
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "GameOverUIPanel"), 1) << "exactly one result screen";
    EXPECT_TRUE(logged(trace, "GameWin 游戏名: Altrix, 关卡数：6"));
}

TEST_F(KeyChest, AFailedAdvertKeepsTheChoiceAndClosingShowsTheWinScreen) {
    boot({"GameKey=3"});
    OpenBoxUIPanel& chest = open();
    const std::vector<int> boxes = coinBoxes(chest);
    for (int i = 0; i < 3; ++i) tap(boxes[static_cast<size_t>(i)]);
    ASSERT_TRUE(runUntil([&] { return choiceShown(); }, 4));
    // An SDK that is not ready fails every rewarded video.
    KxUtils::commonIsInit = false;
    click(kChest + "/BG/GetKey_But");
    // The flag is static and would outlast this test, so it is set back as soon as the click has
    // been handled.
    KxUtils::commonIsInit = true;
    EXPECT_TRUE(choiceShown());
    // The first turn spent all three keys, so 0 shows that the failed advert granted none.
    EXPECT_EQ(PlayerPrefsMgr::Instance().GameKey, 0);

    click(kChest + "/BG/Black");
    frames(1);
    EXPECT_EQ(find(kChest), nullptr);
    ASSERT_NE(find("UIPanel/GameOverUIPanel(Clone)"), nullptr);
    EXPECT_TRUE(find("UIPanel/GameOverUIPanel(Clone)/GameWin")->activeSelf());
    click("UIPanel/GameOverUIPanel(Clone)/GameWin/NextLevel_But");
    ASSERT_TRUE(runUntil([this] { return find("UIPanel/MainUIPanel(Clone)") != nullptr; }, 5));
    // No GamePass was given at boot, so 2 is one past the first level of a fresh game.
    EXPECT_EQ(PlayerPrefsMgr::Instance().GamePass, 2) << "the win screen goes on as after any win";

    const auto trace = finish();
    EXPECT_FALSE(logged(trace, "激励成功"));
    const auto opened = panels(trace, "open");
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "TipsUIPanel"), 1) << "the failure toast";
}

}  // namespace
