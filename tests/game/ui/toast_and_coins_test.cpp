// Toasts (rising pick-up notices, advert results that stay put) and the coin flight's callbacks.
#include <gtest/gtest.h>

#include "game/ui/CoinTweenUIPanel.h"
#include "game/ui/TipsUIPanel.h"
#include "game/ui/UIPanelBase.h"
#include "tests/game/ui/flow/ui_flow.h"

using namespace uitest;

namespace {

// Opens toasts and coin flights directly on a booted game, then steps frames to check when each
// one closes. A NodeRef is held across the steps because it turns false once its node is gone,
// where a plain pointer would dangle. The times bracket an end near half a second: seconds(0.45)
// runs 27 frames and must find the toast alive, and 6 more frames, 33 in all, must find it gone.
class Toast : public UiFlow {
protected:
    engine::Node* show(const std::string& kind) {
        auto* tips = game::OpenUIPanelAs<game::TipsUIPanel>("TipsUIPanel");
        EXPECT_NE(tips, nullptr);
        tips->StartInfo(kind);
        return &tips->node();
    }
};

TEST_F(Toast, APickUpToastRisesToFiveHundredAndVanishes) {
    boot();
    engine::NodeRef toast(show("GetCion"));
    engine::Node* image = toast->find("TipsImg");
    EXPECT_TRUE(image->activeSelf());
    EXPECT_FALSE(toast->child(1)->activeSelf());
    seconds(0.45);
    EXPECT_GT(image->localPosition().y, 400);
    seconds(0.1);
    EXPECT_FALSE(toast) << "gone once it has risen";
}

TEST_F(Toast, AnAdvertResultStaysInPlaceForHalfASecond) {
    boot();
    engine::NodeRef toast(show("AcquiResuccess"));
    EXPECT_FALSE(toast->find("TipsImg")->activeSelf());
    engine::Node* notice = toast->child(1);
    ASSERT_TRUE(notice->activeSelf());
    // Taken before any time passes, so the later exact comparison catches even a slight drift.
    const float y = notice->localPosition().y;
    seconds(0.45);
    ASSERT_TRUE(toast);
    EXPECT_EQ(notice->localPosition().y, y);
    seconds(0.1);
    EXPECT_FALSE(toast);
}

// A kind that matches nothing must still end by itself, or the toast would stay on screen for
// good.
TEST_F(Toast, AnUnknownKindStillClosesAfterItsRise) {
    boot();
    engine::NodeRef toast(show("nothing like it"));
    seconds(0.6);
    EXPECT_FALSE(toast);
}

TEST_F(Toast, SeveralToastsCloseEachOnItsOwn) {
    boot();
    engine::NodeRef first(show("GetKey"));
    seconds(0.3);
    engine::NodeRef second(show("FailToget"));
    // The first toast has now run 18 + 15 = 33 frames and the second only 15, so one must be gone
    // while the other remains.
    seconds(0.25);
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    seconds(0.3);
    EXPECT_FALSE(second);
}

TEST_F(Toast, TheCoinFlightReportsTheBurstOnceBeforeTheArrivalOnce) {
    boot();
    std::vector<std::string> calls;
    // Repeated flights show that no callback is lost or carried over from the flight before.
    for (int flight = 0; flight < 3; ++flight) {
        auto* coins = game::OpenUIPanelAs<game::CoinTweenUIPanel>("CoinTweenUIPanel");
        ASSERT_NE(coins, nullptr);
        coins->StartInfo();
        ASSERT_GT(coins->childCount, 0);
        engine::NodeRef panel(&coins->node());
        // Both callbacks capture locals by reference, which is sound because the loop waits for
        // the panel to go before the next pass.
        coins->coinTweenStart(
            {0, 100}, {330, 868},
            [&] {
                calls.push_back("arrived");
                // The panel must still exist when the arrival is reported, with its coins exactly
                // on the target.
                for (const auto& coin : panel->find("CoinRoot")->children()) {
                    EXPECT_NEAR(coin->localPosition().x, 330, 1e-3);
                    EXPECT_NEAR(coin->localPosition().y, 868, 1e-3);
                }
            },
            [&] { calls.push_back("burst"); });
        ASSERT_TRUE(runUntil([&] { return !panel; }, 3)) << "the flight closes itself";
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"burst", "arrived", "burst", "arrived", "burst", "arrived"}));
}

}  // namespace
