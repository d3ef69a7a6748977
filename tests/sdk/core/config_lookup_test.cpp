// Configuration lookups read a value through its text form and log what they return; the log gate
// decides per platform which SDK lines print.
#include <gtest/gtest.h>

#include "sdk/core/PlatUtils.h"
#include "tests/sdk/core/sdk_test_support.h"

namespace {

// Puts the configuration straight into the facade's static field, so the lookups are tested
// without an install or a launch.
class ConfigLookup : public sdktest::SdkCoreTest {
protected:
    ConfigLookup() {
        // The editor prints information lines without directShowLog; on the desktop or a device
        // the log checks below would find nothing.
        PlatUtils::setPlatform(engine::Platform::Editor);
        // Each key stands for one way of writing a value: a JSON type, the same value as text,
        // text with spaces or capitals, and values that fit no requested type.
        KxUtils::configJsonData = KxJson::parse(R"({
            "flag_json": true, "flag_text": "true", "flag_caps": "True", "flag_off": false, "flag_bad": "yes",
            "whole": 30, "negative": -1, "fraction": 2.5, "fraction_text": "2.5", "whole_text": " 15 ",
            "word": "abc", "big": 3000000000, "label": "关卡", "nothing": null,
            "ad_location_configs": [{"location": 1, "show_banner_ad": false, "show_intersitial_ad": true}]})");
    }
};

// A JSON boolean, "true" and "True" are read alike. Each default is the opposite of the expected
// result, so falling back to it would fail.
TEST_F(ConfigLookup, BooleansFromJsonAndFromTextAlike) {
    EXPECT_TRUE(KxUtils::getConfigBooleanValue("flag_json", false));
    EXPECT_TRUE(KxUtils::getConfigBooleanValue("flag_text", false));
    EXPECT_TRUE(KxUtils::getConfigBooleanValue("flag_caps", false));
    EXPECT_FALSE(KxUtils::getConfigBooleanValue("flag_off", true));
    EXPECT_TRUE(logs.contains("[KxCommon]:服务器包含字段: flag_text，返回值: True"));
    EXPECT_TRUE(logs.contains("[KxCommon]:服务器包含字段: flag_off，返回值: False"));
}

TEST_F(ConfigLookup, TextFormsOfNumbersBooleansAndStrings) {
    EXPECT_EQ(KxUtils::getConfigStrValue("whole", ""), "30");
    EXPECT_EQ(KxUtils::getConfigStrValue("fraction", ""), "2.5");
    EXPECT_EQ(KxUtils::getConfigStrValue("flag_json", ""), "True");
    EXPECT_EQ(KxUtils::getConfigStrValue("label", ""), "关卡");
    // A key holding null counts as present: its text form is empty and the default "x" is not
    // used. Only an absent key gives the default.
    EXPECT_EQ(KxUtils::getConfigStrValue("nothing", "x"), "");
    EXPECT_TRUE(logs.contains("[KxCommon]:服务器包含字段: whole，返回值: 30\n"));
    EXPECT_TRUE(logs.contains("[KxCommon]:服务器包含字段: label，返回值: 关卡"));
}

// Integers and floats accept both JSON numbers and text, and spaces around the digits are ignored:
// " 15 " gives 15. A whole number can be read as a float.
TEST_F(ConfigLookup, NumbersParseFromTheirDecimalText) {
    EXPECT_EQ(KxUtils::getConfigIntValue("whole", 0), 30);
    EXPECT_EQ(KxUtils::getConfigIntValue("negative", 0), -1);
    EXPECT_EQ(KxUtils::getConfigIntValue("whole_text", 0), 15);
    EXPECT_FLOAT_EQ(KxUtils::getConfigFloatValue("fraction", 0), 2.5f);
    EXPECT_FLOAT_EQ(KxUtils::getConfigFloatValue("fraction_text", 0), 2.5f);
    EXPECT_FLOAT_EQ(KxUtils::getConfigFloatValue("whole", 0), 30.0f);
    EXPECT_TRUE(logs.contains("[KxCommon]:服务器包含字段: whole，返回值: 30\n")) << logs.text();
    EXPECT_TRUE(logs.contains("[KxCommon]:服务器包含字段: fraction_text，返回值: 2.5\n"));
}

// A key together with the word that its error line uses for the expected type.
struct Unreadable {
    const char* key;
    const char* kind;
};

// The lookups run first and leave their errors in one log, which the loop then searches. The key
// word appears twice because the integer and the float lookup name different types.
TEST_F(ConfigLookup, AValueOfTheWrongKindIsAnErrorNamingTheKeyAndGivesTheDefault) {
    // A fraction is refused and not cut down to 2, so the caller gets its own default.
    EXPECT_EQ(KxUtils::getConfigIntValue("fraction", 7), 7);
    // 3000000000 is above 2147483647; it must give the default and not a wrapped negative number.
    EXPECT_EQ(KxUtils::getConfigIntValue("big", 7), 7) << "beyond a 32-bit integer";
    EXPECT_EQ(KxUtils::getConfigIntValue("word", 7), 7);
    EXPECT_FLOAT_EQ(KxUtils::getConfigFloatValue("word", 1.5f), 1.5f);
    EXPECT_TRUE(KxUtils::getConfigBooleanValue("flag_bad", true));
    EXPECT_FALSE(KxUtils::getConfigBooleanValue("whole", false));
    for (const Unreadable& c :
         {Unreadable{"fraction", "整数"}, Unreadable{"big", "整数"}, Unreadable{"word", "整数"},
          Unreadable{"word", "数字"}, Unreadable{"flag_bad", "布尔值"}, Unreadable{"whole", "布尔值"}}) {
        EXPECT_TRUE(logs.contains(std::string("配置字段") + c.key)) << c.key;
        EXPECT_TRUE(logs.contains(std::string("不是有效的") + c.kind)) << c.kind;
    }
    // The loop looks for key and type separately, so this line pins the full wording once, with
    // the key, the refused text and the default.
    EXPECT_TRUE(logs.contains("[KxCommon]:配置字段fraction的值“2.5”不是有效的整数，返回默认值: 7"))
        << logs.text();
}

// The text lookup logs the fallback it returns, while the other lookups only say that the key is
// missing, hence the two forms checked below.
TEST_F(ConfigLookup, MissingKeysLogTheirFallback) {
    EXPECT_EQ(KxUtils::getConfigStrValue("auto_video_type", "full_video"), "full_video");
    EXPECT_EQ(KxUtils::getConfigIntValue("auto_video_interval", -1), -1);
    EXPECT_FLOAT_EQ(KxUtils::getConfigFloatValue("first_show_ad_time", 0), 0);
    EXPECT_FALSE(KxUtils::getConfigBooleanValue("is_privacy", false));
    EXPECT_TRUE(KxUtils::getConfigJsonArryValue("company").is_null());
    EXPECT_TRUE(logs.contains("[KxCommon]:服务器不包含字段: auto_video_type，返回本地默认值: full_video"));
    for (const char* key : {"auto_video_interval", "first_show_ad_time", "is_privacy", "company"}) {
        EXPECT_TRUE(logs.contains(std::string("[KxCommon]:配置中没有") + key + "参数！")) << key;
    }
}

// The array comes back as JSON with its structure and types kept, not in the text form that the
// other lookups read.
TEST_F(ConfigLookup, TheJsonLookupReturnsTheMemberItself) {
    const KxJson configs = KxUtils::getConfigJsonArryValue("ad_location_configs");
    ASSERT_TRUE(configs.is_array());
    EXPECT_EQ(configs[0]["location"], 1);
    EXPECT_FALSE(configs[0]["show_banner_ad"].get<bool>());
}

// Looking up a key must be harmless when the configuration is null or an array, since neither has
// named members; the default is returned.
TEST_F(ConfigLookup, WithoutAConfigurationObjectNoKeyIsPresent) {
    KxUtils::configJsonData = nullptr;
    EXPECT_FALSE(KxUtils::checkConfigHashKey("whole"));
    EXPECT_EQ(KxUtils::getConfigIntValue("whole", 3), 3);
    KxUtils::configJsonData = KxJson::array({1, 2});
    EXPECT_FALSE(KxUtils::checkConfigHashKey("whole"));
}

// A platform and a flag with the expected fate of information lines. Warnings share that fate and
// error lines print in every case, so one field is enough.
struct GateCase {
    engine::Platform platform;
    bool directShowLog;
    bool infoPrinted;
};

void PrintTo(const GateCase& c, std::ostream* out) {
    *out << engine::platformName(c.platform) << (c.directShowLog ? " with directShowLog" : "");
}

class LogGate : public sdktest::SdkCoreTest, public ::testing::WithParamInterface<GateCase> {};

// On Android without the flag only the error line appears; with it the three lines do. The desktop
// player is gated like a device.
TEST_P(LogGate, OnADeviceOnlyErrorLinesPrintUnlessDirectShowLog) {
    PlatUtils::setPlatform(GetParam().platform);
    KxUtils::directShowLog = GetParam().directShowLog;
    KxUtils::showLog("info line", KxLogType::Info);
    KxUtils::showLog("warn line", KxLogType::Warn);
    KxUtils::showLog("error line", KxLogType::Error);
    EXPECT_EQ(logs.contains("[KxCommon]:info line"), GetParam().infoPrinted);
    EXPECT_EQ(logs.contains("[KxCommon]:warn line"), GetParam().infoPrinted);
    EXPECT_TRUE(logs.contains("[KxCommon]:error line"));
}

// The two Android rows differ only in the flag, which ties the change in output to it.
INSTANTIATE_TEST_SUITE_P(Platforms, LogGate,
                         ::testing::Values(GateCase{engine::Platform::Editor, false, true},
                                           GateCase{engine::Platform::Desktop, false, false},
                                           GateCase{engine::Platform::Android, false, false},
                                           GateCase{engine::Platform::Android, true, true}));

class LogLevels : public sdktest::SdkCoreTest {};

// The gate treats warnings like information, but they are written at the engine's Error level, so
// a filter on that level sees them.
TEST_F(LogLevels, InfoGoesToTheInformationLogAndWarningsToTheErrorLog) {
    PlatUtils::setPlatform(engine::Platform::Editor);
    std::vector<std::pair<engine::LogLevel, std::string>> lines;
    // A sink of its own is used because the level of each line matters here, not only its text.
    const int sink = engine::log::addSink(
        [&](engine::LogLevel level, std::string_view text) { lines.emplace_back(level, std::string(text)); });
    KxUtils::showLog("i", KxLogType::Info);
    KxUtils::showLog("w", KxLogType::Warn);
    KxUtils::showLog("e", KxLogType::Error);
    // The sink holds a reference to the local vector, so it must be removed before the test
    // returns.
    engine::log::removeSink(sink);
    using L = engine::LogLevel;
    EXPECT_EQ(lines, (std::vector<std::pair<L, std::string>>{
                         {L::Info, "[KxCommon]:i"}, {L::Error, "[KxCommon]:w"}, {L::Error, "[KxCommon]:e"}}));
}

}  // namespace
