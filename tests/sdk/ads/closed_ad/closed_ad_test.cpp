// Closed-ad mode: the manager exists without an agent, a rewarded video counts as watched at once,
// and no other advert is requested or logged.
#include "sdk/ads/KxAdViews.h"
#include "tests/sdk/ads/ads_test_support.h"

namespace {

// A program built in the wrong tree would test the other product.
TEST(ClosedAdBuild, TheSdkSwitchIsOff) {
    EXPECT_FALSE(KxUtils::openAd);
}

class ClosedAd : public adstest::AdsTest {
protected:
    void launch() {
        KxSdk::install(scene, {engine::Platform::Editor, ""});
        KxAds::install();
        KxSdk::addFacadeNodes(scene);
        KxUtils::LaunchAdCompent();
    }
};

TEST_F(ClosedAd, TheManagerHasNoAgent) {
    launch();
    ASSERT_TRUE(KxUtils::adManager);
    EXPECT_FALSE(KxUtils::adManager->adAgent);
    EXPECT_EQ(logs.text(), "广告已关闭，启动关闭广告模式\n");
}

TEST_F(ClosedAd, ARewardedVideoSucceedsAtOnce) {
    launch();
    logs.clear();
    int successes = 0;
    KxUtils::adManager->showReardVideoAd(RewardVideoCallBack(
        [&] { ++successes; }, [](const std::string&) { FAIL() << "closed-ad videos never fail"; }));
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(KxUtils::adManager->rewardVideoCallBackObj);
    EXPECT_EQ(logs.text(), "");
}

TEST_F(ClosedAd, NoOtherAdvertIsRequested) {
    launch();
    logs.clear();
    KxAdManager& manager = *KxUtils::adManager;
    manager.showBannerAd(KxAdLocation::Home);
    manager.showIntersititialAd(KxAdLocation::Skin);
    manager.showIntersitialVideoAd();
    manager.showNativeIconAd(KxAdParame(uiPanel, 0, 0, -1, -1));
    manager.showGameOverAd("complete", 6);
    KxGameAnalytics::GameWin(6, "Altrix");
    frames(240);
    EXPECT_EQ(logs.text(), "");
    EXPECT_FALSE(KxAdViews::_nativeBannerAd);
    EXPECT_FALSE(KxAdViews::_nativeIntersitialAd);
    EXPECT_FALSE(KxAdViews::_nativeIconAd);
}

}  // namespace
