// Reports on the other platforms: on Android each one is a static call into the native SDK (the
// JVM-hosted stand-in here) and nothing goes to the server; in the editor nothing is reported.
#include <sstream>

#include "engine/platform/native_bridge.h"
#include "sdk/core/AndroidJavaClassHelper.h"
#include "sdk/core/KxConstant.h"
#include "tests/sdk/analytics/analytics_test_support.h"
#include "tests/sdk/stand_in_calls.h"

namespace {

using analyticstest::AnalyticsTest;
using analyticstest::ordered_json;
using nlohmann::json;

// The process's one VM reads this path when the first Android case creates it.
const std::filesystem::path& androidConfigFile() {
    // The static fixes the path at the first call, so every case writes to the file the VM was
    // pointed at. The process id keeps test processes running side by side from sharing it.
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("kx-analytics-android-" + std::to_string(::getpid()) + ".json");
    return file;
}

// Runs the SDK as on Android while a collector listens, so a test can check both sides: the native
// calls that were made and the HTTP requests that were not.
class AndroidReports : public AnalyticsTest {
protected:
    void SetUp() override {
        // An Android configuration has no "rb_app_id": reports go out all the same.
        std::ofstream(androidConfigFile(), std::ios::trunc) << R"({"app_id": "android_altrix_0001"})";
        startCollector();
        launch(engine::Platform::Android, androidConfigFile().string());
        // No frames are run before this check: on Android the SDK must be ready as soon as launch
        // returns.
        ASSERT_TRUE(KxUtils::commonIsInit) << logs.text();
        // Taking the calls also empties the record, so whatever the launch called does not count
        // towards a test's own reports.
        takeStandInCalls();
        // The rule runs inside GameWin or GameFail. Finding no native call recorded at that moment
        // proves that the rule comes first.
        KxGameAnalytics::setGameOverAdRule([this](const std::string& levelStatus, std::int32_t level) {
            rules.push_back(levelStatus + " " + std::to_string(level));
            EXPECT_TRUE(takeStandInCalls().empty()) << "the advert rule comes before the native report";
        });
    }
    void TearDown() override { std::filesystem::remove(androidConfigFile()); }

    // One entry for each time the rule ran, such as "complete 12" for a win of level 12.
    std::vector<std::string> rules;
};

// One case: a label for failure output, the report to make, and the native call expected from it
// as an array of the method name followed by its arguments.
struct NativeReport {
    const char* name;
    std::function<void()> report;
    json call;
};

TEST_F(AndroidReports, EachReportIsOneNativeCallWithItsArguments) {
    // The point of this setup: on the desktop an empty rb_app_id stops all reports, while here
    // each one below must still go out.
    ASSERT_TRUE(KxUtils::config->otherConfig.rb_app_id.empty());
    // The native side gets the status as text, so GameWin(12, "Marivo") becomes eventLevel, 12,
    // "complete", "Marivo". An empty game name drops the last argument instead of passing an empty
    // string. 2.5 is exact in binary, so the float compares equal to the expected double.
    const std::vector<NativeReport> reports{
        {"GameWin with a game name", [] { KxGameAnalytics::GameWin(12, "Marivo"); },
         json::array({"eventLevel", 12, "complete", "Marivo"})},
        {"GameStart without one", [] { KxGameAnalytics::GameStart(4, ""); },
         json::array({"eventLevel", 4, "start"})},
        {"GameFail", [] { KxGameAnalytics::GameFail(5, "Altrix"); },
         json::array({"eventLevel", 5, "fail", "Altrix"})},
        {"plain event", [] { KxGameAnalytics::EventWithName("进入游戏"); },
         json::array({"eventWithName", "进入游戏"})},
        {"text value", [] { KxGameAnalytics::EventWithNameAndstringValue("皮肤", "金色"); },
         json::array({"eventWithNameAndstringValue", "皮肤", "金色"})},
        {"numeric value", [] { KxGameAnalytics::EventWithNameAndIntValue("金币", 2.5f); },
         json::array({"eventWithNameAndIntValue", "金币", 2.5})},
        {"JSON value",
         [] {
             // The object is handed over as its compact JSON text, not as a structure.
             KxGameAnalytics::EventWithNameAndJsonValue("宝箱", ordered_json{{"coins", 500}});
         },
         json::array({"eventWithNameAndJsonValue", "宝箱", R"({"coins":500})"})},
    };
    for (const NativeReport& r : reports) {
        SCOPED_TRACE(r.name);
        r.report();
        // The record is emptied on each pass, so this also fails if a report makes a second call.
        EXPECT_EQ(takeStandInCalls(), std::vector<json>{r.call});
    }
    // Three level reports ran but only two rules are listed, because GameStart does not apply the
    // rule.
    EXPECT_EQ(rules, (std::vector<std::string>{"complete 12", "fail 5"}));
    EXPECT_TRUE(logs.contains("[KxCommon]:GameWin 游戏名: Marivo, 关卡数：12")) << logs.text();
    // Gives a stray request time to reach the collector, since an emptiness check made at once
    // would prove little.
    settle();
    EXPECT_TRUE(collector->requests().empty()) << "no login and no HTTP report on Android";
}

// The event is accepted into eventAdList, but neither the server nor the native SDK hears of it,
// even after frames of half a second have moved the SDK's timers well on.
TEST_F(AndroidReports, AdvertEventsAreQueuedButNeverSent) {
    KxGameAnalytics::EventAd(RbAdType::BANNER, RbAdStatus::REQUEST);
    EXPECT_EQ(KxGameAnalytics::eventAdList.size(), 1u);
    settle(std::chrono::milliseconds(200), 0.5f);
    EXPECT_TRUE(collector->requests().empty());
    EXPECT_TRUE(takeStandInCalls().empty());
}

TEST_F(AnalyticsTest, TheEditorReportsNothing) {
    startCollector();
    launch(engine::Platform::Editor);
    ASSERT_TRUE(KxUtils::commonIsInit) << "the editor's login answers at once\n" << logs.text();
    std::vector<std::string> rules;
    KxGameAnalytics::setGameOverAdRule([&rules](const std::string& levelStatus, std::int32_t level) {
        rules.push_back(levelStatus + " " + std::to_string(level));
    });
    // Drops the start-up lines so that the next check can compare the entire log, which also rules
    // out extra lines.
    logs.clear();

    KxGameAnalytics::GameStart(1, "");
    EXPECT_EQ(logs.text(),
              "[KxCommon]:GameStart #level=1\n[KxCommon]:[RbAnalytics] --- 测试模式下，不进行服务器上报！\n");
    KxGameAnalytics::GameWin(1, "Altrix");
    KxGameAnalytics::EventWithName("进入游戏");
    KxGameAnalytics::EventWithNameAndJsonValue("宝箱", ordered_json{{"coins", 500}});
    KxGameAnalytics::EventAd(RbAdType::BANNER, RbAdStatus::REQUEST);
    // Runs the queue by hand, so an advert event that had slipped into it would get its chance to
    // be sent before the collector is checked.
    KxGameAnalytics::processEventAdQueue();
    settle();

    EXPECT_TRUE(collector->requests().empty()) << "not even a login";
    EXPECT_TRUE(KxGameAnalytics::eventAdList.empty());
    EXPECT_EQ(rules, std::vector<std::string>{"complete 1"}) << "the advert rule still applies in the editor";
}

}  // namespace
