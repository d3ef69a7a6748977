// The coin grant: 500 coins per granted advert after their flight, nothing for a failed one, and
// its back button reopening the screen that opened it.
#include <gtest/gtest.h>

#include "engine/storage/stored_settings.h"
#include "engine/ui/text.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/ui/GameOverUIPanel.h"
#include "sdk/core/KxUtils.h"
#include "tests/game/ui/flow/ui_flow.h"

using namespace uitest;
using game::PlayerPrefsMgr;

namespace {

const std::string kGrant = "UIPanel/AddCoinUIPanel(Clone)";
const std::string kResult = "UIPanel/GameOverUIPanel(Clone)";

class CoinGrant : public UiFlow {
protected:
    // Takes the player's own route, so the grant panel has a main screen to go back to. A failed
    // ASSERT here leaves only this helper; the calling test runs on.
    void openFromTheMainScreen() {
        click(kMain + "/Money/AddMoney");
        frames(1);
        ASSERT_NE(find(kGrant), nullptr);
        ASSERT_EQ(find(kMain), nullptr);
    }
    // True while at least one flight's panel exists, so with two grants in the air it turns false
    // only after the last one is gone.
    bool flying() { return find("UIPanel/CoinTweenUIPanel(Clone)") != nullptr; }
    void awaitTheCoins() {
        ASSERT_TRUE(runUntil([this] { return !flying(); }, 4));
    }
    // A missing node and a node without Text both give the placeholder, so a wrong path fails the
    // comparison with a readable message instead of dereferencing null.
    std::string text(const std::string& path) {
        auto* t = find(path) ? find(path)->getComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : "<no text>";
    }
    // The fallback of -1 keeps a key that was never stored apart from a stored balance of 0.
    int storedMoney() { return scene().service<engine::StoredSettings>()->store().getInt("Money", -1); }
};

TEST_F(CoinGrant, EachGrantedAdvertPaysFiveHundredAndAFailedOneNothing) {
    boot({"Money=40"});
    openFromTheMainScreen();
    EXPECT_EQ(text(kGrant + "/Money/Text"), "40");

    click(kGrant + "/BG/VideoGet_But");
    EXPECT_TRUE(flying());
    EXPECT_EQ(PlayerPrefsMgr::Instance().Money, 40) << "paid when the coins arrive";
    click(kGrant + "/BG/VideoGet_But");  // a second grant while the first coins still fly
    // Both flights must end before the sum is checked: 40 + 500 + 500 = 1040, in memory, in the
    // store and on the panel's label.
    awaitTheCoins();
    EXPECT_EQ(PlayerPrefsMgr::Instance().Money, 1040);
    EXPECT_EQ(storedMoney(), 1040);
    EXPECT_EQ(text(kGrant + "/Money/Text"), "1040");

    // An SDK that is not ready fails every rewarded video.
    KxUtils::commonIsInit = false;
    // The flag is down only for the click and goes up again at once, since it is static and would
    // otherwise carry over into later tests.
    click(kGrant + "/BG/VideoGet_But");
    KxUtils::commonIsInit = true;
    seconds(2);
    EXPECT_FALSE(flying());
    EXPECT_EQ(PlayerPrefsMgr::Instance().Money, 1040);

    click(kGrant + "/BG/Back_But");
    frames(1);
    EXPECT_EQ(find(kGrant), nullptr);
    ASSERT_NE(find(kMain), nullptr) << "back where it came from";
    EXPECT_EQ(text(kMain + "/Money/Text"), "1040");
    // finish() ends the run, so everything read from the scene has to come before it.
    const auto opened = panels(finish(), "open");
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "TipsUIPanel"), 3)
        << "two success toasts, one failure";
}

// A watched advert must not be lost because the player left before the coins landed.
TEST_F(CoinGrant, LeavingWhileTheCoinsFlyStillPaysTheGrant) {
    boot({"Money=40"});
    openFromTheMainScreen();
    click(kGrant + "/BG/VideoGet_But");
    // Back is clicked with no wait after the grant, so the panel that asked for the coins is
    // closed before they land. The payment must not depend on it: 40 + 500 = 540.
    click(kGrant + "/BG/Back_But");
    ASSERT_NE(find(kMain), nullptr);
    awaitTheCoins();
    EXPECT_EQ(PlayerPrefsMgr::Instance().Money, 540);
    EXPECT_EQ(storedMoney(), 540);
}

class GrantFromTheResultScreen : public CoinGrant, public ::testing::WithParamInterface<bool> {};

TEST_P(GrantFromTheResultScreen, BackReopensTheSameVariantWithItsRewardReset) {
    const bool win = GetParam();
    boot();
    if (engine::Node* main = find(kMain)) main->destroy();
    frames(1);
    game::OpenUIPanelAs<game::GameOverUIPanel>("GameOverUIPanel")->StartInFo(win);
    seconds(1.2);  // the win's pointer has moved on by now
    click(kResult + "/Money/AddMoney");
    frames(1);
    ASSERT_EQ(find(kResult), nullptr);
    click(kGrant + "/BG/Back_But");
    frames(1);
    EXPECT_EQ(find(kGrant), nullptr);
    ASSERT_NE(find(kResult), nullptr);
    EXPECT_EQ(find(kResult + "/GameWin")->activeSelf(), win);
    EXPECT_EQ(find(kResult + "/GameLose")->activeSelf(), !win);
    if (win) {
        EXPECT_EQ(text(kResult + "/GameWin/Money/Text"), "+50");
    }
    const auto trace = finish();
    const std::string report =
        win ? "GameWin 游戏名: Altrix, 关卡数：1" : "GameFail 游戏名: Altrix, 关卡数：1";
    int reports = 0;
    // A record adds at most one, as the comparison yields 0 or 1. The first report comes from the
    // screen opened above, the second from the one that back reopened.
    for (const auto& r : recordsOf(trace, "log"))
        reports += r.value("text", "").find(report) != std::string::npos;
    EXPECT_EQ(reports, 2) << "the reopened result screen reports again";
}

INSTANTIATE_TEST_SUITE_P(CoinGrant, GrantFromTheResultScreen, ::testing::Values(true, false));

}  // namespace
