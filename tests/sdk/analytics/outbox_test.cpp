// Reports that the server does not take: retried with a growing pause until it answers, kept in
// the store across an exit, and the login tried again after a failure. The development collector
// misbehaves on purpose through its fault switch.
#include <algorithm>

#include "sdk/core/KXLocalStorage.h"
#include "sdk/core/KxConstant.h"
#include "tests/sdk/analytics/analytics_test_support.h"

namespace {

using analyticstest::AnalyticsTest;
using analyticstest::ordered_json;

// The event names the collector has taken (answered without a fault), in arrival order.
std::vector<std::string> takenEvents(tools::collector::AnalyticsCollector& collector) {
    std::vector<std::string> names;
    for (const auto& request : collector.requests())
        if (request.endpoint == "/ae/event" && request.reply.find("\"code\":0") != std::string::npos)
            names.push_back(ordered_json::parse(request.data)["event_key"]);
    return names;
}

// 54 of 92 events used to be lost to 2.5 s of server errors: a failed report was never sent again.
TEST_F(AnalyticsTest, ReportsThatMeetServerErrorsAreSentAgainInOrderAfterAPause) {
    startCollector();
    launch(engine::Platform::Desktop);
    ASSERT_TRUE(frameUntil([] { return KxUtils::commonIsInit; })) << logs.text();
    collector->injectFault({.count = 3, .status = 500, .body = "overloaded"});
    for (const char* name : {"e0", "e1", "e2", "e3"}) KxGameAnalytics::EventWithName(name);

    // Pauses of 1, 2 and 4 s of SDK timer time: frames of half a second get there quickly.
    ASSERT_TRUE(frameUntil([&] { return logCount("上报自定义事件成功:") == 4; }, 0.5f)) << logs.text();
    EXPECT_EQ(takenEvents(*collector), (std::vector<std::string>{"e0", "e1", "e2", "e3"}));
    EXPECT_EQ(received("/ae/event").size(), 7u) << "the head of the queue was tried three more times";
    EXPECT_EQ(logCount("[RbAnalytics] --- 上报自定义事件失败:HTTP 500"), 3u);
    EXPECT_TRUE(logs.contains("上报失败，4 秒后重试，待上报 4 条")) << logs.text();
    EXPECT_EQ(KXLocalStorage::getStringItem(KxGameAnalytics::OUTBOX_KEY, "x"), "") << "nothing left stored";
}

TEST_F(AnalyticsTest, ReportsUnsentAtExitAreStoredAndGoOutAtTheNextStart) {
    startCollector();
    const std::string deadUrl = collector->baseUrl();
    collector->stop();
    launch(engine::Platform::Desktop, "", deadUrl);
    ASSERT_TRUE(frameUntil([] { return KxUtils::commonIsInit; })) << logs.text();
    KxGameAnalytics::GameStart(5, "Altrix");
    KxGameAnalytics::EventWithName("进入游戏");
    settle();
    KxGameAnalytics::logQueuedAtExit();
    EXPECT_TRUE(logs.contains("[RbAnalytics] --- 退出时仍有 2 条事件待上报（已保存，下次启动时发送）"))
        << logs.text();

    // The next start: a new scene on the same stored settings, and a server that answers.
    scene.reset();
    resetStatics();
    scene = std::make_unique<engine::Scene>();
    startCollector();
    launch(engine::Platform::Desktop);
    ASSERT_TRUE(receivedCount("/ae/glevel", 1) && receivedCount("/ae/event", 1)) << logs.text();
    EXPECT_EQ(received("/ae/glevel").at(0)["level_id"], 5);
    EXPECT_EQ(received("/ae/event").at(0)["event_key"], "进入游戏");
    EXPECT_TRUE(logs.contains("上次未上报的事件: 2 条，重新发送"));
}

// The login used to be tried once: a server error at start-up left the device without a uid and
// the server's configuration for the whole run.
TEST_F(AnalyticsTest, AFailedLoginIsTriedAgainUntilItSucceeds) {
    startCollector();
    collector->injectFault({.count = 2, .status = 503, .body = "starting"});
    launch(engine::Platform::Desktop);
    ASSERT_TRUE(
        frameUntil([] { return KXLocalStorage::getIntItem(KxConstant::ST_KEY_UID, -1) == 1001; }, 0.5f))
        << logs.text();
    EXPECT_EQ(received("/as/login/v2").size(), 3u);
    EXPECT_EQ(logCount("[RbAnalytics] --- 登录失败!"), 2u);
    EXPECT_TRUE(logs.contains("登录将在 2 秒后重试"));
}

TEST(AnalyticsBackoff, DoublesFromOneSecondUpToAMinute) {
    const std::vector<std::pair<int, float>> cases = {{1, 1}, {2, 2}, {3, 4}, {6, 32}, {7, 60}, {1000, 60}};
    for (const auto& [failures, seconds] : cases)
        EXPECT_EQ(KxGameAnalytics::backoffSeconds(failures), seconds);
}

}  // namespace
