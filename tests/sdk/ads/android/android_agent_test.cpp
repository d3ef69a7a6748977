// The Android ad agent over real JNI: the SDK starts the Java VM hosting the native SDK stand-in,
// and every advert request is checked in the calls the stand-in recorded. The VM is created once
// per process, by the first install, and shared by the cases.
#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/platform/native_bridge.h"
#include "sdk/ads/KxAdAgentNativeAndroid.h"
#include "sdk/core/AndroidJavaClassHelper.h"
#include "sdk/core/KxConstant.h"
#include "tests/sdk/ads/ads_test_support.h"
#include "tests/sdk/stand_in_calls.h"
#include "tools/native-sdk-standin/class_path.h"

namespace {

using nlohmann::json;

// The --config file of this process: the VM reads its path at creation, the stand-in re-reads the
// text on every "getLocalConfig".
const std::filesystem::path& configFile() {
    // The name carries the process id, so test programs running side by side don't share a file.
    // It has to stay the same for the whole process, because the VM keeps the path it was given at
    // creation.
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kx-ads-android-" + std::to_string(::getpid()) + ".json");
    return file;
}

class AndroidAgent : public adstest::AdsTest {
protected:
    // This body runs before the base destructor resets the SDK, so commonIsInit still tells
    // whether the launch got far enough for Java calls. The VM outlives the case, and a property
    // left set would reach the next one.
    ~AndroidAgent() override {
        if (KxUtils::commonIsInit) setJavaProperty("altrix.video.code", "");
        std::filesystem::remove(configFile());
    }

    // The text is written before install, and the file is truncated so nothing of an earlier,
    // longer configuration remains. The last line throws away the calls recorded during startup,
    // so a case sees just the calls it causes itself.
    void launch(const std::string& config) {
        std::ofstream(configFile(), std::ios::trunc) << config;
        ASSERT_TRUE(KxSdk::install(
            scene, {engine::Platform::Android, configFile().string(), tools::nativeSdkStandInClassPath()}))
            << logs.text();
        KxAds::install();
        KxUtils::directShowLog = true;
        KxSdk::addFacadeNodes(scene);
        KxUtils::LaunchAdCompent();
        ASSERT_TRUE(KxUtils::commonIsInit) << logs.text();
        ASSERT_TRUE(KxAdAgentNativeAndroid::androidJavaClass) << logs.text();
        takeStandInCalls();
    }

    void setJavaProperty(const std::string& name, const std::string& value) {
        engine::NativeBridge bridge(AndroidJavaClassHelper::envSource());
        // An empty value removes the property from the VM instead of storing an empty text, so
        // Java code finds it unset.
        if (value.empty()) {
            bridge.callStatic<std::string>("java.lang.System", "clearProperty", {name});
        } else {
            bridge.callStatic<std::string>("java.lang.System", "setProperty", {name, value});
        }
    }

    // The parameter JSON of a "showBanner" or "showNativeIcon" call.
    static json parame(const json& call) { return json::parse(call.at(1).get<std::string>()); }
};

// The second element is the request serialised to a string, not a nested object, so a comparison
// also covers member order and number format.
json bannerCall(int location, bool isTimeRefresh) {
    return json::array({"showBanner", KxAdParame(location, isTimeRefresh).toJson().dump()});
}

// A frame lasts 0.25 s by default, so a 30 s period is 120 frames. The step is exact in binary, so
// the sums don't drift and the refresh can be pinned to one frame.
TEST_F(AndroidAgent, TheBannerIsSentAtOnceAndRefreshedEveryPeriodUntilHidden) {
    launch(R"({"banner_refresh_time": 30})");
    manager().showBannerAd(KxAdLocation::Home);
    const std::vector<json> first = takeStandInCalls();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], bannerCall(1, false));
    // bannerCall uses the same serialiser as the agent and would change along with it. This
    // literal fixes the text that Java receives.
    EXPECT_EQ(first[0][1].get<std::string>(),
              R"({"location":1,"isTimeRefresh":false,"parent":null,"left":-1.0,"top":-1.0,"right":-1.0,)"
              R"("bottom":-1.0,"scale":1.0,"winSizeWidth":1080,"winSizeHeight":1920})");

    // 119 × 0.25 s = 29.75 s, one frame short of the period; the next frame reaches 30 s.
    frames(119);
    EXPECT_TRUE(takeStandInCalls().empty());
    frames(1);
    EXPECT_EQ(takeStandInCalls(), std::vector<json>{bannerCall(1, true)});
    EXPECT_TRUE(logs.contains("[KxCommon]:定时30秒刷新Banner！"));
    frames(120);
    EXPECT_EQ(takeStandInCalls(), std::vector<json>{bannerCall(1, true)});

    manager().hideBannerAd();
    EXPECT_EQ(takeStandInCalls(), std::vector<json>{json::array({"hideBanner", ""})});
    // 240 frames are 60 s, long enough for two refreshes if the timer had survived the hide.
    frames(240);
    EXPECT_TRUE(takeStandInCalls().empty());
}

// The second request has to replace the first one's timer. With two timers running, 120 frames
// would record two calls, one of them still for location 1.
TEST_F(AndroidAgent, TwoBannerRequestsLeaveOneRefreshTimer) {
    launch(R"({"banner_refresh_time": 30})");
    manager().showBannerAd(KxAdLocation::Home);
    manager().showBannerAd(KxAdLocation::Skin);
    EXPECT_EQ(takeStandInCalls(), (std::vector<json>{bannerCall(1, false), bannerCall(3, false)}));
    frames(120);
    EXPECT_EQ(takeStandInCalls(), std::vector<json>{bannerCall(3, true)});
}

// Location 1 has no entry and is shown. Location 3 is switched off, so its request turns into a
// hideBanner call, which also takes down the banner of location 1.
TEST_F(AndroidAgent, ALocationSwitchedOffHidesTheBanner) {
    launch(R"({"banner_refresh_time": 30, "ad_location_configs": [
                  {"location": 3, "show_banner_ad": false, "show_intersitial_ad": false}]})");
    EXPECT_TRUE(logs.contains(R"(ad_location_configs:[{"location":3,"show_banner_ad":false)")) << logs.text();
    manager().showBannerAd(KxAdLocation::Home);
    manager().showBannerAd(KxAdLocation::Skin);
    EXPECT_EQ(takeStandInCalls(), (std::vector<json>{bannerCall(1, false), json::array({"hideBanner", ""})}));
    manager().showIntersititialAd(KxAdLocation::Skin);
    EXPECT_TRUE(logs.contains("[KxCommon]:当前位置不显示插屏！"));
    // The empty list after these 60 s also proves that the refused interstitial never reached
    // Java.
    frames(240);
    EXPECT_TRUE(takeStandInCalls().empty()) << "the hide stopped the refresh";
}

// The configured 2 s is below the 3 s limit and is replaced by 15 s, which is 60 frames: nothing
// after 59 (14.75 s), one call at the 60th.
TEST_F(AndroidAgent, TheIconRefreshesEveryFifteenSecondsWhenConfiguredShorter) {
    launch(R"({"native_icon_refresh_time": 2})");
    // The size changes after the launch, so the 2340 expected below can't come from a value kept
    // at startup.
    input.setScreenSize({1080, 2340});
    manager().showNativeIconAd(KxAdParame(uiPanel, 40, 300, -1, -1));
    const std::vector<json> shown = takeStandInCalls();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0][0], "showNativeIcon");
    const json p = parame(shown[0]);
    EXPECT_EQ(p["parent"], nullptr);
    EXPECT_EQ(p["left"], 40);
    EXPECT_EQ(p["top"], 300);
    EXPECT_EQ(p["winSizeHeight"], 2340) << "the screen when the icon is shown";
    EXPECT_TRUE(logs.contains("[KxCommon]:悬浮ICON必须大于3秒，当前默认为15秒刷新"));

    frames(59);
    EXPECT_TRUE(takeStandInCalls().empty());
    frames(1);
    // The icon's refresh repeats the first call unchanged, whereas a banner refresh sets
    // isTimeRefresh to true.
    EXPECT_EQ(takeStandInCalls(), std::vector<json>{shown[0]});
    manager().hideNativeIcon();
    EXPECT_EQ(takeStandInCalls(), std::vector<json>{json::array({"hideNativeIcon"})});
    frames(120);
    EXPECT_TRUE(takeStandInCalls().empty());
}

TEST_F(AndroidAgent, WithoutAnIconPeriodTheServerHasTheIconOff) {
    launch("{}");
    manager().showNativeIconAd(KxAdParame(uiPanel, 40, 300, -1, -1));
    EXPECT_TRUE(logs.contains("[KxCommon]:服务器未开启原生悬浮ICON"));
    EXPECT_TRUE(takeStandInCalls().empty());
}

// The timer fires every 45 s (180 frames) and shown interstitials must be 60 s apart. At 45 s one
// is shown, at 90 s only 45 s have passed, and at 135 s the gap is 90 s, so the next one is shown.
TEST_F(AndroidAgent, TheTimedInterstitialPassesEveryGate) {
    launch(R"({"interval_time_show_cp": 45, "interstitial_show_interval_time": 60})");
    const std::vector<json> interstitial{json::array({"showInterstitial"})};
    frames(180);
    EXPECT_EQ(takeStandInCalls(), interstitial) << "45 s: the first interstitial of the run";
    EXPECT_TRUE(logs.contains("[KxCommon]:展示插屏广告 #location=99999"));
    frames(180);
    EXPECT_TRUE(takeStandInCalls().empty()) << "90 s: 45 s after the last one";
    frames(180);
    EXPECT_EQ(takeStandInCalls(), interstitial) << "135 s";
}

struct LevelEndCase {
    bool won;
    json advert;
    json report;
};

// Level 6 is ended both ways under the same configuration: the win brings the full-screen video,
// the loss a plain interstitial.
TEST_F(AndroidAgent, TheEndOfLevelAdvertComesBeforeTheLevelReport) {
    const LevelEndCase cases[] = {
        {false, json::array({"showInterstitial"}), json::array({"eventLevel", 6, "fail", "Altrix"})},
        {true, json::array({"showFullScreenVideo"}), json::array({"eventLevel", 6, "complete", "Altrix"})},
    };
    for (const LevelEndCase& c : cases) {
        SCOPED_TRACE(c.won ? "won" : "lost");
        // Both passes share one fixture, so the static state of the first must be gone before
        // launching again.
        adstest::resetSdk();
        launch(R"({"auto_video_interval": 3, "auto_video_show_type": "success"})");
        if (c.won) {
            KxGameAnalytics::GameWin(6, "Altrix");
        } else {
            KxGameAnalytics::GameFail(6, "Altrix");
        }
        // Comparing the whole list checks the order and also rules out a further advert or report.
        EXPECT_EQ(takeStandInCalls(), (std::vector<json>{c.advert, c.report})) << logs.text();
    }
}

struct VideoCase {
    const char* code;
    int successes;
    std::vector<std::string> failures;
};

// Code 1 must run the success callback once, code 0 the failure callback once with its message.
TEST_F(AndroidAgent, ARewardedVideoAnswersOnceThroughTheNativeMessage) {
    for (const VideoCase& c : {VideoCase{"1", 1, {}}, VideoCase{"0", 0, {"激励视频播放失败"}}}) {
        SCOPED_TRACE(c.code);
        adstest::resetSdk();
        launch("{}");
        // This has to follow the launch, which brings up the VM, and precede the request that is
        // answered with the code.
        setJavaProperty("altrix.video.code", c.code);
        int successes = 0;
        std::vector<std::string> failures;
        manager().showReardVideoAd(RewardVideoCallBack(
            [&] { ++successes; }, [&](const std::string& msg) { failures.push_back(msg); }));
        EXPECT_EQ(takeStandInCalls(), std::vector<json>{json::array({"showVideo"})});
        // The answer takes real time, so the loop alternates short sleeps with frames until the
        // manager drops its callback. After ten seconds it gives up, and the counts below fail
        // instead of the program hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (manager().rewardVideoCallBackObj && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            frames(1, 1.0f / 60);
        }
        EXPECT_EQ(successes, c.successes) << logs.text();
        EXPECT_EQ(failures, c.failures);

        // The repeated message reports success, so a callback still held would raise the count.
        // The line is logged all the same.
        logs.clear();
        scene.sendMessage("KxUtils", "rewardVideoAdCallBack", R"({"code":1,"msg":"again"})");
        EXPECT_EQ(successes, c.successes) << "the second result finds no callback";
        EXPECT_TRUE(logs.contains("[KxCommon]:rewardVideoAdCallBack #code=1 #msg=again")) << logs.text();
    }
}

}  // namespace
