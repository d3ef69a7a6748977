// The ad manager's gates in the editor, observed through the editor agent's real views: the quiet
// period after launch, the gap and the delay between interstitials, the rewarded-video callback
// and the end-of-level advert rule.
#include <optional>
#include <vector>

#include "sdk/ads/KxAdViews.h"
#include "sdk/ads/KxNativeAdViews.h"
#include "tests/sdk/ads/ads_test_support.h"

namespace {

using adstest::occurrences;

class PlacementPolicy : public adstest::AdsTest {
protected:
    // Counts the views built since the log was last cleared. The fragment has to match the logged
    // spelling exactly, and a request that a gate refuses adds nothing to the count.
    int interstitialViewsMade() const {
        return occurrences(logs.text(), "[KxCommon]:[createNativeIntersitial]");
    }
};

// One request made a given time after launch, with the seconds that the gate is expected to work
// out and whether a banner results.
struct QuietCase {
    std::int64_t afterLaunchMs;
    bool shown;
    const char* logLine;
};

TEST_F(PlacementPolicy, ABannerWaitsForTheWholeQuietPeriod) {
    // The elapsed time is cut to whole seconds, not rounded: 29'900 ms counts as 29 and is
    // refused, while 30'000 ms counts as 30 and passes. The limit itself is therefore already late
    // enough.
    for (const QuietCase c : {QuietCase{29'900, false, "验证当前广告显示时间：#showAdTime=30 #interval=29"},
                              QuietCase{30'000, true, "验证当前广告显示时间：#showAdTime=30 #interval=30"}}) {
        SCOPED_TRACE(c.afterLaunchMs);
        // Both rows run in one fixture, so the SDK state and the clock offset left by the previous
        // row have to go before the next launch.
        adstest::resetSdk();
        wallOffsetMs = 0;
        launchEditor(R"({"first_show_ad_time": 30})");
        advanceWallClock(c.afterLaunchMs);
        logs.clear();
        manager().showBannerAd(KxAdLocation::Home);
        // Expected in both rows: the request is logged even when the quiet period then refuses it,
        // so this line is no proof that a banner was shown.
        EXPECT_TRUE(logs.contains("[KxCommon]:展示Banner广告 #location=1"));
        EXPECT_TRUE(logs.contains(c.logLine)) << logs.text();
        EXPECT_EQ(static_cast<bool>(KxAdViews::_nativeBannerAd), c.shown) << logs.text();
        // Takes away the banner of a row that passed, so that the outcome of a row does not depend
        // on the one before it.
        KxAdViews::destroyBanner();
        frames(1);
    }
}

TEST_F(PlacementPolicy, InterstitialsKeepTheirGapAndTheFirstAlwaysPasses) {
    launchEditor(R"({"interstitial_show_interval_time": 60})");
    // No time has passed since launch, yet this request passes: the 60-second gap applies only
    // between interstitials.
    manager().showIntersititialAd(KxAdLocation::Skin);
    EXPECT_EQ(interstitialViewsMade(), 1) << logs.text();
    // Kept for comparison below, because the gap is measured from this stamp and a refusal must
    // leave it as it is.
    const std::int64_t first = manager()._insertLastShowTime;
    EXPECT_EQ(first, KxUtils::ConvertDateTimeToLong());

    advanceWallClock(59'000);
    manager().showIntersititialAd(KxAdLocation::Skin);
    EXPECT_EQ(interstitialViewsMade(), 1);
    EXPECT_TRUE(logs.contains("验证当前插屏广告显示时间：#showAdTime=60 #interval=59"));
    EXPECT_EQ(manager()._insertLastShowTime, first) << "a refused request does not move the gap clock";

    // 59 s and 1 s make 60 s since the first show, which is just enough. Had the refused request
    // moved the stamp, the interval here would be 1 and no second view would appear.
    advanceWallClock(1'000);
    manager().showIntersititialAd(KxAdLocation::Skin);
    EXPECT_EQ(interstitialViewsMade(), 2) << logs.text();
}

// Two clocks are at work: the gap is stamped with wall-clock time when the request is made, while
// the delay counts scaled game time through the frames.
TEST_F(PlacementPolicy, ADelayedInterstitialReachesTheAgentTwoSecondsOfGameTimeLater) {
    launchEditor(R"({"interstitial_delay_show_time": 2, "interstitial_show_interval_time": 60})");
    const std::int64_t requested = KxUtils::ConvertDateTimeToLong();
    manager().showIntersititialAd(KxAdLocation::Skin);
    EXPECT_TRUE(logs.contains("[KxCommon]:延迟：2秒，展示插屏广告 #location=3"));
    EXPECT_EQ(manager()._insertLastShowTime, requested) << "the gap clock starts at the request";

    // A paused game holds the delay: SDK timers run on scaled time.
    scene.setTimeScale(0);
    frames(20);
    EXPECT_EQ(interstitialViewsMade(), 0);
    scene.setTimeScale(1);
    // The delay runs out on the eighth running frame, so seven must still leave it waiting. If the
    // twenty paused frames had counted, the view would have appeared long before this.
    frames(7);
    EXPECT_EQ(interstitialViewsMade(), 0);
    frames(1);
    EXPECT_EQ(interstitialViewsMade(), 1) << logs.text();
    EXPECT_TRUE(KxAdViews::_nativeIntersitialAd);
}

TEST_F(PlacementPolicy, AnInterstitialAtASwitchedOffLocationStillUsesUpTheGap) {
    // Only location 1, which is Home, has its interstitial switched off. Skin has no entry here,
    // so its refusal below comes from the gap that the Home request started: the time is recorded
    // even though the location check shows nothing.
    launchEditor(R"({"interstitial_show_interval_time": 60,
                    "ad_location_configs": [{"location": 1, "show_banner_ad": true, "show_intersitial_ad": false}]})");
    manager().showIntersititialAd(KxAdLocation::Home);
    EXPECT_TRUE(logs.contains("[KxCommon]:当前位置不显示插屏！"));
    manager().showIntersititialAd(KxAdLocation::Skin);
    EXPECT_EQ(interstitialViewsMade(), 0) << "the refused Home request recorded its time";
}

TEST_F(PlacementPolicy, NotReadyEveryShowStopsAndAVideoFails) {
    // These steps replace launchEditor because the case needs a manager that exists while
    // commonIsInit is still false. The two assertions after the launch stop the test if that state
    // was not reached.
    KxSdk::install(scene, {engine::Platform::Editor, documentFile(R"({"test": {}})")});
    KxAds::install();
    KxSdk::addFacadeNodes(scene);
    KxUtils::LaunchAdCompent();
    ASSERT_TRUE(KxUtils::adManager);
    ASSERT_FALSE(KxUtils::commonIsInit);
    logs.clear();
    manager().showBannerAd(KxAdLocation::Home);
    manager().showIntersititialAd(KxAdLocation::Skin);
    EXPECT_EQ(occurrences(logs.text(), "[KxCommon]:组件未初始化成功！"), 2) << logs.text();
    EXPECT_FALSE(KxAdViews::_nativeBannerAd);
    EXPECT_EQ(interstitialViewsMade(), 0);

    std::vector<std::string> failures;
    // No frame runs between the request and the checks, so the failure has to be reported before
    // the call returns. The callback must not stay stored either, or a later result could run it
    // again.
    manager().showReardVideoAd(RewardVideoCallBack([] { FAIL() << "no video without the SDK"; },
                                                   [&](const std::string& msg) { failures.push_back(msg); }));
    EXPECT_EQ(failures, std::vector<std::string>{"激励视频加载失败！"});
    EXPECT_FALSE(manager().rewardVideoCallBackObj);
}

// --- rewarded video ------------------------------------------------------------------------------

struct Outcome {
    int successes = 0;
    std::vector<std::string> failures;
};

// Both callbacks hold a reference to the outcome, so it has to outlive every call that the manager
// may still make through them.
RewardVideoCallBack recording(Outcome& outcome) {
    return RewardVideoCallBack([&outcome] { ++outcome.successes; },
                               [&outcome](const std::string& msg) { outcome.failures.push_back(msg); });
}

TEST_F(PlacementPolicy, TheEditorGrantsAVideoAtOnce) {
    launchEditor("{}");
    Outcome outcome;
    manager().showReardVideoAd(recording(outcome));
    EXPECT_TRUE(logs.contains("[KxCommon]:展示激励视频广告"));
    // Checked without running a frame: in the editor the success callback runs inside the request
    // itself.
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_TRUE(outcome.failures.empty());
}

struct ResultCase {
    // Also becomes the last part of the GoogleTest case name, so it must be unique within the
    // table and free of spaces and punctuation.
    const char* name;
    std::string result;
    int successes;
    std::vector<std::string> failures;
    const char* logLine;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the type. Without it a failing case would print the raw bytes of the row.
void PrintTo(const ResultCase& c, std::ostream* out) {
    *out << c.name;
}

class RewardResult : public PlacementPolicy, public ::testing::WithParamInterface<ResultCase> {};

// The results reach the manager the way the native side sends them: a message to the facade node.
TEST_P(RewardResult, RunsTheStoredCallbackOnceAndForgetsIt) {
    launchEditor("{}");
    Outcome outcome;
    // Stored directly, because a request made in the editor is granted at once and would leave no
    // callback waiting for a result.
    manager().rewardVideoCallBackObj = recording(outcome);
    scene.sendMessage("KxUtils", "rewardVideoAdCallBack", GetParam().result);
    EXPECT_EQ(outcome.successes, GetParam().successes);
    EXPECT_EQ(outcome.failures, GetParam().failures);
    EXPECT_TRUE(logs.contains(GetParam().logLine)) << logs.text();
    EXPECT_FALSE(manager().rewardVideoCallBackObj);

    logs.clear();
    // Code 1 would add a success if the callback were still stored, which makes this probe work
    // for the failing rows too. The result is still logged although nobody is waiting for it.
    scene.sendMessage("KxUtils", "rewardVideoAdCallBack", R"({"code":1,"msg":"again"})");
    EXPECT_EQ(outcome.successes, GetParam().successes) << "a second result finds no callback";
    EXPECT_EQ(outcome.failures, GetParam().failures);
    EXPECT_TRUE(logs.contains("[KxCommon]:rewardVideoAdCallBack #code=1 #msg=again")) << logs.text();
}

// Only the number 1 counts as a reward. Other numbers fail with the message sent along, or with an
// empty one if there is none. Input that is not a JSON object, or whose code is missing or is text
// such as "1", fails with a fixed message, so the caller still gets exactly one answer.
INSTANTIATE_TEST_SUITE_P(
    Results, RewardResult,
    ::testing::Values(
        ResultCase{"Rewarded", R"({"code":1,"msg":"ok"})", 1, {}, "rewardVideoAdCallBack #code=1 #msg=ok"},
        ResultCase{"Closed", R"({"code":0,"msg":"用户关闭"})", 0, {"用户关闭"}, "#code=0 #msg=用户关闭"},
        ResultCase{"NoMessage", R"({"code":-1})", 0, {""}, "rewardVideoAdCallBack #code=-1 #msg="},
        ResultCase{"NotJson", "video done", 0, {"激励视频结果不是 JSON 对象"}, "激励视频结果不是 JSON 对象"},
        ResultCase{"JsonArray", "[1]", 0, {"激励视频结果不是 JSON 对象"}, "激励视频结果不是 JSON 对象"},
        ResultCase{"TextCode", R"({"code":"1"})", 0, {"激励视频结果的 code 不是数字"}, "code 不是数字"},
        ResultCase{"NoCode", R"({"msg":"x"})", 0, {"激励视频结果的 code 不是数字"}, "code 不是数字"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PlacementPolicy, ACallbackThatAsksForTheNextVideoKeepsThatOnesCallback) {
    launchEditor("{}");
    Outcome second;
    // The callback stores its successor while it is itself being run. The manager therefore has to
    // empty its slot before the call; emptying it afterwards would wipe out the new callback, and
    // the second result would leave the count at 0.
    manager().rewardVideoCallBackObj =
        RewardVideoCallBack([&] { manager().rewardVideoCallBackObj = recording(second); }, {});
    manager().rewardVideoAdCallBack(R"({"code":1})");
    manager().rewardVideoAdCallBack(R"({"code":1})");
    EXPECT_EQ(second.successes, 1);
}

TEST_F(PlacementPolicy, ARequestWithoutCallbackKeepsTheStoredOne) {
    launchEditor("{}");
    Outcome outcome;
    manager().rewardVideoCallBackObj = recording(outcome);
    // The total of 1 below holds only if the missing argument does not replace the stored callback
    // with an empty one, which would leave 0.
    manager().showReardVideoAd();
    manager().rewardVideoAdCallBack(R"({"code":1})");
    EXPECT_EQ(outcome.successes, 1);
}

// --- end of a level ------------------------------------------------------------------------------

struct LevelEndCase {
    const char* name;
    const char* showType;
    const char* videoType;
    int level;
    bool won;
    const char* ruleLine;
    // Only the plain interstitial leaves a view in the editor; both kinds of video are recognised
    // by their log line alone.
    bool interstitialView;
};

void PrintTo(const LevelEndCase& c, std::ostream* out) {
    *out << c.name;
}

class LevelEnd : public PlacementPolicy, public ::testing::WithParamInterface<LevelEndCase> {};

// Through the analytics client, which applies the rule before its level report.
TEST_P(LevelEnd, PicksTheAdvertByTheConfiguredInterval) {
    const LevelEndCase& c = GetParam();
    launchEditor(std::string(R"({"auto_video_interval": 3, "auto_video_show_type": ")") + c.showType +
                 R"(", "auto_video_type": ")" + c.videoType + R"("})");
    // Drops the launch output, so the rule line checked below can only come from the level report.
    logs.clear();
    if (c.won) {
        KxGameAnalytics::GameWin(c.level, "Altrix");
    } else {
        KxGameAnalytics::GameFail(c.level, "Altrix");
    }
    EXPECT_TRUE(logs.contains(std::string("[KxCommon]:") + c.ruleLine)) << logs.text();
    EXPECT_EQ(static_cast<bool>(KxAdViews::_nativeIntersitialAd), c.interstitialView) << logs.text();
    if (c.interstitialView) {
        EXPECT_TRUE(logs.contains("[KxCommon]:展示插屏广告 #location=6"));
    }
}

// The interval is 3, so levels 3 and 6 are due and level 7 is not. A due level gets the configured
// video only if its result fits the show type: "success" needs a win, "fail" a loss, and "all"
// takes either. In every other case the rule falls back to the plain interstitial, as for the lost
// level 6 under "success".
INSTANTIATE_TEST_SUITE_P(
    Table, LevelEnd,
    ::testing::Values(
        LevelEndCase{"SuccessTypeLost", "success", "full_video", 6, false, "结算显示插屏广告！", true},
        LevelEndCase{"SuccessTypeWon", "success", "full_video", 6, true, "结算显示插屏视频广告！", false},
        LevelEndCase{"FailTypeLost", "fail", "full_video", 6, false, "结算显示插屏视频广告！", false},
        LevelEndCase{"AllOffInterval", "all", "full_video", 7, true, "结算显示插屏广告！", true},
        LevelEndCase{"RewardVideo", "all", "reward_video", 3, true, "结算显示激励视频广告！", false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PlacementPolicy, AnIntervalBelowOneNeverDueShowsTheInterstitial) {
    // Zero cannot serve as a divisor, so it has to mean that no level is ever due; level 6 then
    // gets the fallback interstitial.
    launchEditor(R"({"auto_video_interval": 0})");
    manager().showGameOverAd("complete", 6);
    EXPECT_TRUE(logs.contains("[KxCommon]:结算显示插屏广告！"));
}

}  // namespace
