// The login of the desktop player against the collector: its body, the uid and configuration the
// reply brings, one device id for every request, and a failed login that still lets the SDK start.
#include <algorithm>

#include "sdk/core/KXLocalStorage.h"
#include "sdk/core/KxConstant.h"
#include "tests/sdk/analytics/analytics_test_support.h"

namespace {

using analyticstest::AnalyticsTest;
using analyticstest::ordered_json;

// This text goes out as the reply's app_data and is parsed again below for comparison. Unlocklevel
// is a string here, and the test reads it back as one.
constexpr const char* appData =
    R"({"show_log_to_console": true, "Unlocklevel": "12", "auto_video_interval": 2})";

TEST_F(AnalyticsTest, LoginSendsTheCommonMembersAndAdoptsTheReply) {
    startCollector(appData);
    launch(engine::Platform::Desktop);
    // Everything checked below is left behind by the login's answer, so this wait has to come
    // before the reads.
    ASSERT_TRUE(frameUntil([] { return KxUtils::commonIsInit; })) << logs.text();

    const auto logins = received("/as/login/v2");
    ASSERT_EQ(logins.size(), 1u);
    const ordered_json& body = logins[0];
    EXPECT_EQ(analyticstest::keysOf(body), analyticstest::desktopCommonMembers()) << body.dump();
    EXPECT_EQ(body["app_id"], "altrix_rb_1001");
    EXPECT_EQ(body["sdk_version"], "1.1.2");
    EXPECT_EQ(body["app_type"], 3);
    EXPECT_EQ(body["country"], "CN");
    // The id must be exactly 32 characters of 0-9 and a-f, so a UUID with hyphens or capital
    // letters fails.
    const std::string uuid = body["uuid"];
    EXPECT_TRUE(uuid.size() == 32 &&
                std::all_of(uuid.begin(), uuid.end(),
                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
        << uuid;
    // The body was built before any reply, so it holds -1. The same -1 is the default given to
    // getIntItem further down, where 1001 therefore shows that the reply's uid was stored.
    EXPECT_EQ(body["uid"], -1) << "no uid before the first login";
    EXPECT_EQ(body["is_aes"], false);

    EXPECT_EQ(KXLocalStorage::getIntItem(KxConstant::ST_KEY_UID, -1), 1001);
    // The whole object is compared, so the reply's app_data must replace the packaged
    // configuration. Merging the two would leave extra keys and fail here.
    EXPECT_EQ(KxUtils::configJsonData, ordered_json::parse(appData))
        << "app_data is the active configuration";
    // The default "10" differs from the sent "12", so a lookup that misses the key cannot pass.
    EXPECT_EQ(KxUtils::getConfigStrValue("Unlocklevel", "10"), "12");
    EXPECT_TRUE(KxUtils::show_log_to_console);
    // The collector keeps the reply text it sent, and the success line must repeat it character
    // for character.
    const std::string reply = collector->requests().at(0).reply;
    EXPECT_TRUE(logs.contains("[KxCommon]:[RbAnalytics] --- 调用登录接口")) << logs.text();
    EXPECT_TRUE(logs.contains("[KxCommon]:[RbAnalytics] --- 获取设备信息完成！"));
    EXPECT_TRUE(logs.contains("[KxCommon]:[RbAnalytics] --- 登录成功! >>result:" + reply));
    EXPECT_TRUE(logs.contains("[KxCommon]:[RbAnalytics] ---  #uid=1001"));
    EXPECT_TRUE(logs.contains("[KxCommon]:测试模式拉取配置成功")) << "the tool heard the outcome";
}

// The launch makes the first login, with no uid yet, and the test asks for a second one. Comparing
// the second login and an event with the first shows that the id is reused and that the stored uid
// is picked up.
TEST_F(AnalyticsTest, TheDeviceIdIsMadeOnceAndEveryLaterRequestCarriesItWithTheUid) {
    startCollector();
    launch(engine::Platform::Desktop);
    ASSERT_TRUE(frameUntil([] { return KxUtils::commonIsInit; })) << logs.text();
    const std::string uuid = received("/as/login/v2").at(0)["uuid"];
    EXPECT_EQ(KXLocalStorage::getStringItem(KxConstant::ST_KEY_UUID, ""), uuid);

    // An empty optional means the callback has not run yet, which a plain bool could not tell
    // apart from a failed login.
    std::optional<std::pair<bool, std::string>> answer;
    KxGameAnalytics::login([&](bool success, const std::string& text) { answer.emplace(success, text); });
    KxGameAnalytics::EventWithName("进入游戏");
    ASSERT_TRUE(frameUntil([&] { return answer && received("/ae/event").size() == 1; })) << logs.text();

    EXPECT_TRUE(answer->first);
    EXPECT_EQ(ordered_json::parse(answer->second)["data"]["uid"], 1001);
    // Index 1 is the login requested above; index 0 went out before the uid was known and would
    // carry -1. The braced list holds copies of both bodies.
    for (const auto& body : {received("/as/login/v2").at(1), received("/ae/event").at(0)}) {
        EXPECT_EQ(body["uuid"], uuid) << body.dump();
        EXPECT_EQ(body["uid"], 1001) << body.dump();
    }
}

TEST_F(AnalyticsTest, AFailedLoginStoresNothingKeepsTheConfigurationAndStillReadiesTheSdk) {
    startCollector();
    // Starting and then stopping the collector gives a well-formed local URL that nothing answers,
    // so the login fails at the connection and not on an HTTP status.
    const std::string deadUrl = collector->baseUrl();
    collector->stop();
    launch(engine::Platform::Desktop, "", deadUrl);
    ASSERT_TRUE(frameUntil([] { return KxUtils::commonIsInit; })) << logs.text();

    EXPECT_TRUE(logs.contains("[KxCommon]:[RbAnalytics] --- 登录失败!")) << logs.text();
    // The base URL ends in a slash, so the path is joined without one, although the collector
    // reports the endpoint as "/as/login/v2".
    EXPECT_TRUE(logs.contains("[KxCommon]:PostRequest #url=" + deadUrl + "as/login/v2 #erro:"))
        << logs.text();
    EXPECT_TRUE(logs.contains("[KxCommon]:测试模式拉取配置失败"));
    EXPECT_EQ(KXLocalStorage::getIntItem(KxConstant::ST_KEY_UID, -1), -1);
    EXPECT_TRUE(KxUtils::checkConfigHashKey("ad_location_configs")) << "the packaged configuration stays";
}

// A reply whose app_data was nested 100000 deep used to overflow the stack when it was copied
// into the configuration; now the reply is refused like any unreadable one.
TEST_F(AnalyticsTest, ALoginReplyNestedTooDeepIsAFailedLoginAndKeepsTheConfiguration) {
    startCollector();
    // The brackets balance, so the reply is well-formed JSON with status 200 and code 0. Only its
    // depth can make the login fail, and then the uid 7 it carries must not be stored either.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    collector->injectFault(
        {.count = 1, .status = 200, .body = R"({"code":0,"data":{"uid":7},"app_data":)" + deep + "}"});
    launch(engine::Platform::Desktop);
    ASSERT_TRUE(frameUntil([] { return KxUtils::commonIsInit; })) << logs.text();

    EXPECT_TRUE(logs.contains("[KxCommon]:[RbAnalytics] --- 登录失败!"));
    EXPECT_EQ(KXLocalStorage::getIntItem(KxConstant::ST_KEY_UID, -1), -1);
    EXPECT_TRUE(KxUtils::checkConfigHashKey("ad_location_configs")) << "the packaged configuration stays";
}

// A uid beyond 32 bits used to be stored cut short (5000000000 as 705032704, another device's
// uid); now only a uid that fits is stored, and the rest of the reply still serves.
TEST_F(AnalyticsTest, ALoginReplysUidBeyond32BitsIsNotStored) {
    // No collector and no launch are needed: the reply text goes straight into loginReplied, and
    // this store is the only service the test adds.
    scene->addService<engine::StoredSettings>(folder / "settings.db");
    // The values are one well above 2147483647, one just below the 32-bit minimum of -2147483648,
    // and 2^64 - 1, which the JSON library holds as an unsigned number.
    for (const char* uid : {"5000000000", "-2147483649", "18446744073709551615"}) {
        const std::string reply =
            std::string(R"({"code":0,"data":{"uid":)") + uid + R"(},"app_data":{"Unlocklevel":"12"}})";
        // A uid that does not fit does not fail the login: the call still returns true and
        // app_data is applied.
        EXPECT_TRUE(KxGameAnalytics::loginReplied(reply)) << uid;
        EXPECT_EQ(KXLocalStorage::getIntItem(KxConstant::ST_KEY_UID, -1), -1) << uid;
        EXPECT_EQ(KxUtils::getConfigStrValue("Unlocklevel", "10"), "12")
            << "the reply's configuration serves";
    }
    EXPECT_TRUE(logs.contains("KxGameAnalytics: 登录回复中的 uid 不是 32 位整数，未保存"));
    // The largest 32-bit value is the edge that must still be stored. This reply has no app_data
    // and succeeds all the same.
    EXPECT_TRUE(KxGameAnalytics::loginReplied(R"({"code":0,"data":{"uid":2147483647}})"));
    EXPECT_EQ(KXLocalStorage::getIntItem(KxConstant::ST_KEY_UID, -1), 2147483647);
}

}  // namespace
