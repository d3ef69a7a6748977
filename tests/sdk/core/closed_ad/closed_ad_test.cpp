// Closed-ad mode: the SDK built with its switch off loads no configuration, logs nothing, answers
// every lookup with the caller's default and runs readiness handlers at once.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "sdk/core/KxTimer.h"
#include "sdk/core/KxToolDebug.h"
#include "sdk/core/PlatUtils.h"
#include "tests/sdk/core/sdk_test_support.h"

namespace {

// A program built in the wrong tree would test the other product.
TEST(ClosedAdBuild, TheSdkSwitchIsOff) {
    // openAd is the switch the whole program depends on; with it on, the expectations below would
    // describe the wrong build.
    EXPECT_FALSE(KxUtils::openAd);
}

class ClosedAd : public sdktest::SdkCoreTest {
protected:
    // Follows the order used with ads on: install, hooks, facade nodes, launch. The silence the
    // cases see therefore comes from the switch and not from a step left out.
    void launch(engine::Platform platform) {
        KxSdk::install(scene, {platform, ""});
        KxUtils::setAdManagerHooks(sdktest::recordingAdManagerHooks());
        // Counts login attempts without answering them. A count of zero shows that the launch does
        // not get as far as a login.
        KxToolDebug::setLogin([this](KxToolDebug::LoginCallBack) { ++logins; });
        holder = KxSdk::addFacadeNodes(scene);
        KxUtils::LaunchAdCompent();
    }
    engine::NodeRef holder;
    int logins = 0;
};

// The facade object and the manager exist, so code that reaches for them finds something, while
// the tool and the configuration stay empty.
TEST_F(ClosedAd, LaunchMakesAFacadeWithoutNodeAndAnAdManagerThatNeverStarts) {
    launch(engine::Platform::Editor);
    ASSERT_TRUE(KxUtils::instance);
    EXPECT_FALSE(holder->find("KxUtils")->activeSelf())
        << "the facade node stays inactive: init() never runs";
    EXPECT_EQ(holder->name(), "KxUtilsPar");
    ASSERT_TRUE(KxUtils::adManager);
    EXPECT_EQ(KxUtils::adManager->initAdConfigCalls, 0);
    EXPECT_FALSE(KxUtils::kxTool);
    EXPECT_FALSE(KxUtils::config);
    EXPECT_EQ(logins, 0);
    EXPECT_EQ(logs.text(), "广告已关闭，启动关闭广告模式\n");
}

// Both pointers are compared by identity: a repeated launch must not replace objects that callers
// may already hold.
TEST_F(ClosedAd, ASecondLaunchKeepsTheFirstFacadeAndManager) {
    launch(engine::Platform::Editor);
    const KxUtils* facade = KxUtils::instance.get();
    const KxAdManager* manager = KxUtils::adManager.get();
    logs.clear();
    KxUtils::LaunchAdCompent();
    EXPECT_EQ(KxUtils::instance.get(), facade);
    EXPECT_EQ(KxUtils::adManager.get(), manager);
    EXPECT_EQ(logs.text(), "") << "the closed-ad line is written only when the manager is created";
}

TEST_F(ClosedAd, LookupsGiveTheDefaultSilently) {
    for (const auto platform : {engine::Platform::Editor, engine::Platform::Desktop}) {
        // Needed before each launch, since a second launch without a reset would keep the facade
        // and manager of the previous platform.
        KxSdk::reset();
        launch(platform);
        // The stored values differ from the defaults asked for, such as 5 against 9, so a lookup
        // that read the configuration would be noticed.
        KxUtils::configJsonData = KxJson::parse(R"({"flag": false, "n": 5, "s": "x", "j": [1]})");
        logs.clear();
        EXPECT_TRUE(KxUtils::getConfigBooleanValue("flag", true));
        EXPECT_EQ(KxUtils::getConfigIntValue("n", 9), 9);
        EXPECT_FLOAT_EQ(KxUtils::getConfigFloatValue("n", 1.5f), 1.5f);
        EXPECT_EQ(KxUtils::getConfigStrValue("s", "d"), "d");
        // This lookup takes no default, so null is its answer for nothing found.
        EXPECT_TRUE(KxUtils::getConfigJsonArryValue("j").is_null());
        EXPECT_EQ(logs.text(), "");
    }
}

TEST_F(ClosedAd, LoggingIsSilentAndHandlersRunAtOnce) {
    launch(engine::Platform::Editor);
    logs.clear();
    // An error line with direct logging on is the strongest request to print, and it must still be
    // dropped.
    KxUtils::directShowLog = true;
    KxUtils::showLog("error line", KxLogType::Error);
    bool ran = false;
    KxUtils::registerServerInitEvent([&] { ran = true; });
    EXPECT_TRUE(ran);
    KxUtils::exitGame();
    KxUtils::showKxRealNameAuthPanel();
    // The UI root exists here, so a missing toast cannot be put down to a missing parent node.
    engine::Node& uiPanel = scene.createNode("UIPanel");
    KxUtils::showMsg("x");
    EXPECT_EQ(uiPanel.childCount(), 0u);
    EXPECT_EQ(logs.text(), "");
}

TEST_F(ClosedAd, PureUtilitiesStillWork) {
    launch(engine::Platform::Editor);
    EXPECT_EQ(KxUtils::agenerteUUID().size(), 32u);
    EXPECT_GT(KxUtils::ConvertDateTimeToLong(), 0);
    int fired = 0;
    KxTimer::SetTimeout(0.5f, [&] { ++fired; });
    // A frame is a quarter of a second, so two frames reach the 0.5 s timeout.
    frames(2);
    EXPECT_EQ(fired, 1);
}

}  // namespace
