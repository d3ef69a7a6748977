// Level and custom events of the desktop player, as the collector receives them: member by member,
// in order, with the end-of-level advert rule applied before a result is reported.
#include <algorithm>

#include "sdk/analytics/EventLevelInfo.h"
#include "tests/sdk/analytics/analytics_test_support.h"

namespace {

using analyticstest::AnalyticsTest;
using analyticstest::ordered_json;
using analyticstest::withCommonMembers;

// Each test starts after a finished login, so its reports already carry uid 1001. The advert rule
// writes to the same log as the SDK, which lets a test compare positions in the log to learn what
// ran first.
class Reports : public AnalyticsTest {
protected:
    void SetUp() override {
        startCollector();
        launch(engine::Platform::Desktop);
        // The collector sees the login before the player has handled the answer. Waiting for
        // commonIsInit as well makes sure the uid is stored before a test reports anything.
        ASSERT_TRUE(receivedCount("/as/login/v2", 1) && frameUntil([] { return KxUtils::commonIsInit; }))
            << logs.text();
        KxGameAnalytics::setGameOverAdRule([this](const std::string& levelStatus, std::int32_t level) {
            engine::log::info("rule " + levelStatus + " " + std::to_string(level));
        });
    }
};

TEST_F(Reports, LevelEventsCarryTheirStatusNumberAndTheCommonMembersInOrder) {
    KxGameAnalytics::GameStart(3, "Altrix");
    KxGameAnalytics::GameWin(3, "Altrix");
    KxGameAnalytics::GameFail(4, "Marivo");
    KxGameAnalytics::GameStart(7, "");
    ASSERT_TRUE(receivedCount("/ae/glevel", 4)) << logs.text();
    // Arrival at the collector comes before the player hears the reply, so the success lines
    // checked at the end need a wait of their own.
    ASSERT_TRUE(frameUntil([&] { return logCount("上报关卡事件成功:") == 4; })) << logs.text();

    struct Expected {
        int level;
        int status;
    };
    // Listed by level and then status, the order the bodies are sorted into below. The calls above
    // give 1 for a start, 2 for a win and 3 for a fail.
    const Expected expected[] = {{3, 1}, {3, 2}, {4, 3}, {7, 1}};
    // Requests travel side by side, so they may arrive in any order.
    auto bodies = received("/ae/glevel");
    // Level 3 was both started and won, so the level alone would leave those two bodies in an
    // undefined order; the status settles it.
    std::sort(bodies.begin(), bodies.end(), [](const ordered_json& a, const ordered_json& b) {
        return std::pair(a["level_id"].get<int>(), a["status"].get<int>()) <
               std::pair(b["level_id"].get<int>(), b["status"].get<int>());
    });
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(bodies[i].dump());
        EXPECT_EQ(analyticstest::keysOf(bodies[i]), withCommonMembers({"level_id", "status", "time"}));
        EXPECT_EQ(bodies[i]["level_id"], expected[i].level);
        EXPECT_EQ(bodies[i]["status"], expected[i].status);
        // The clock is pinned by the test support, so the time can be compared exactly.
        EXPECT_EQ(bodies[i]["time"], analyticstest::pinnedNowMs);
        EXPECT_EQ(bodies[i]["app_id"], "altrix_rb_1001");
        EXPECT_EQ(bodies[i]["uid"], 1001);
    }
    // Level 7 comes from the last call made, not from the last request to arrive.
    EXPECT_EQ(KxGameAnalytics::cur_level, 7);
    EXPECT_TRUE(logs.contains("[KxCommon]:GameStart 游戏名: Altrix, 关卡数：3")) << logs.text();
    EXPECT_TRUE(logs.contains("[KxCommon]:GameFail 游戏名: Marivo, 关卡数：4"));
    // Without a game name GameStart logs this shorter form instead of the one with name and level.
    EXPECT_TRUE(logs.contains("[KxCommon]:GameStart #level=7"));
    EXPECT_TRUE(logs.contains(R"([KxCommon]:[RbAnalytics] --- 上报关卡事件成功:{"code":0,"msg":"ok"})"));
}

TEST_F(Reports, TheEndOfLevelAdvertRuleRunsBeforeTheResultIsSent) {
    // Offsets in the log stand for order in time here, so the lines of the login are dropped first
    // and the text holds only what these three calls cause.
    logs.clear();
    KxGameAnalytics::GameWin(12, "Marivo");
    KxGameAnalytics::GameFail(13, "Altrix");
    KxGameAnalytics::GameStart(14, "Altrix");
    const std::string& text = logs.text();
    const auto winRule = text.find("rule complete 12");
    const auto winSent = text.find("connect: #url" + collector->baseUrl() + "ae/glevel");
    const auto failRule = text.find("rule fail 13");
    ASSERT_NE(winRule, std::string::npos) << text;
    ASSERT_NE(failRule, std::string::npos) << text;
    EXPECT_LT(text.find("GameWin 游戏名: Marivo, 关卡数：12"), winRule);
    EXPECT_LT(winRule, winSent);
    EXPECT_LT(failRule, text.find("connect: #url", winSent + 1));
    EXPECT_EQ(text.find("rule start"), std::string::npos) << "a start applies no advert rule";
}

// A status text outside the four known ones leaves the "status" member out altogether; it is not
// sent as null or zero. For "revive" the data therefore holds only level_id and time.
TEST(EventLevelInfoStatus, EachStatusTextHasItsNumberAndAnyOtherHasNone) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"start", 1}, {"complete", 2},          {"fail", 3},
        {"skip", 4},  {"revive", std::nullopt}, {"", std::nullopt}};
    for (const auto& [text, number] : cases) {
        SCOPED_TRACE(text);
        const KxJson data = EventLevelInfo(5, text).toJsonData();
        if (number) {
            // The list is compared in order, so moving a member fails the test as surely as losing
            // one.
            EXPECT_EQ(analyticstest::keysOf(data), (std::vector<std::string>{"level_id", "status", "time"}));
            EXPECT_EQ(data["status"], *number);
        } else {
            EXPECT_EQ(analyticstest::keysOf(data), (std::vector<std::string>{"level_id", "time"}));
        }
    }
}

TEST_F(Reports, CustomEventsOfTheFourValueKinds) {
    KxGameAnalytics::EventWithName("进入游戏");
    KxGameAnalytics::EventWithNameAndstringValue("皮肤", "金色 & 银色");
    // 0.1f widened to double is 0.10000000149011612. The body and the log must both show 0.1, so
    // the value cannot simply be widened on its way out.
    KxGameAnalytics::EventWithNameAndIntValue("金币", 0.1f);
    // The inner pair of "key" and true becomes an array, not an object, because the JSON library
    // builds an object only from a list of name and value pairs.
    KxGameAnalytics::EventWithNameAndJsonValue("宝箱",
                                               ordered_json{{"coins", 500}, {"items", {"key", true}}});
    ASSERT_TRUE(receivedCount("/ae/event", 4)) << logs.text();
    ASSERT_TRUE(frameUntil([&] { return logCount("上报自定义事件成功:") == 4; })) << logs.text();

    struct Expected {
        const char* name;
        int valueType;
        ordered_json value;  // null: no "event_value"
    };
    const Expected expected[] = {
        {"进入游戏", 0, nullptr},
        {"皮肤", 2, "金色 & 银色"},
        {"金币", 1, 0.1},
        // The value travels as JSON text inside a string, not as a nested object.
        {"宝箱", 3, R"({"coins":500,"items":["key",true]})"},
    };
    // Requests travel side by side, so they may arrive in any order: the value type tells them apart.
    auto bodies = received("/ae/event");
    // Maps the value types to positions in the expected list: 0 stays 0, text (2) becomes 1,
    // number (1) becomes 2 and JSON (3) stays 3. Sorting by the bare type would put the number
    // before the text and pair both with the wrong row.
    const auto order = [](const ordered_json& body) {
        const int valueType = body["event_value_type"];
        return valueType == 1 ? 2 : valueType == 2 ? 1 : valueType;
    };
    std::sort(bodies.begin(), bodies.end(),
              [&](const ordered_json& a, const ordered_json& b) { return order(a) < order(b); });
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(bodies[i].dump());
        const Expected& e = expected[i];
        // A plain event leaves "event_value" out but still sends its type, 0.
        const auto own =
            e.value.is_null()
                ? std::vector<std::string>{"event_key", "event_type", "event_value_type"}
                : std::vector<std::string>{"event_key", "event_type", "event_value", "event_value_type"};
        EXPECT_EQ(analyticstest::keysOf(bodies[i]), withCommonMembers(own));
        EXPECT_EQ(bodies[i]["event_key"], e.name);
        EXPECT_EQ(bodies[i]["event_type"], 2);
        EXPECT_EQ(bodies[i]["event_value_type"], e.valueType);
        // The bodies are not const, so reading a missing member with [] would insert a null into
        // them; the check is skipped where no value is expected.
        if (!e.value.is_null()) {
            EXPECT_EQ(bodies[i]["event_value"], e.value);
        }
    }
    EXPECT_TRUE(logs.contains("[RbAnalytics] --- 上报自定义事件:进入游戏")) << logs.text();
    EXPECT_TRUE(logs.contains("[RbAnalytics] --- 上报带字符串参数自定义事件:#name=皮肤 #value=金色 & 银色"));
    EXPECT_TRUE(logs.contains("[RbAnalytics] --- 上报带数字参数自定义事件:#name=金币 #value=0.1"));
    EXPECT_TRUE(logs.contains(
        R"([RbAnalytics] --- 上报带JSON对象参数自定义事件:#name=宝箱 #value={"coins":500,"items":["key",true]})"));
    EXPECT_TRUE(logs.contains(R"([RbAnalytics] --- 上报自定义事件成功:{"code":0,"msg":"ok"})"));
}

TEST_F(Reports, WithoutAnAppIdTheDesktopReportsNothing) {
    // Cleared after the login, so the id has to be looked up when a report is made. A copy kept
    // from the launch would let the reports through.
    KxUtils::config->otherConfig.rb_app_id.clear();
    logs.clear();
    KxGameAnalytics::GameStart(1, "Altrix");
    KxGameAnalytics::EventWithName("进入游戏");
    KxGameAnalytics::EventAd(RbAdType::BANNER, RbAdStatus::REQUEST);
    EXPECT_TRUE(logs.contains("[KxCommon]:[RbAnalytics] --- rb_app_id 未配置，不进行上报！")) << logs.text();
    // The advert event is refused before it is queued, unlike on Android, where it stays in the
    // list.
    EXPECT_TRUE(KxGameAnalytics::eventAdList.empty());
    settle();
    // The single request is the login SetUp waited for, made while the id was still set.
    EXPECT_EQ(collector->requests().size(), 1u) << "the login only";
}

}  // namespace
