// The typed configuration models: which keys each platform requires, in which order, and what a
// valid configuration object fills in.
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "sdk/core/KxCommonConfig.h"
#include "sdk/core/PlatUtils.h"
#include "tests/sdk/core/sdk_test_support.h"

namespace {

// Builds the exact line for a missing key, quotation marks included, so the cases need to name
// only the key.
std::string missingLine(const std::string& key) {
    return "本地配置数据不包含‘" + key + "’字段，联系运营获取并配置";
}

// A section that passes validation; cases erase keys from a copy. The version is a number on
// purpose, to show that it is converted to text.
const KxJson fullMiniGameSection = KxJson::parse(R"({
    "app_id": "wx1", "banner_configs": [{"location": 1}], "version": 7,
    "reward_video_pos_id": "rv1", "interstitial_configs": {"a": 1}})");

// Each case removes keys and names the one that must be reported, which fixes the check order
// where more than one is gone.
struct MissingKeys {
    const char* name;
    std::vector<std::string> removed;
    std::string reported;  // the one line written: the first key missing in check order
};

void PrintTo(const MissingKeys& c, std::ostream* out) {
    *out << c.name;
}

class MiniGameValidation : public ::testing::TestWithParam<MissingKeys> {};

// Both models are run on the same data, because they require the same keys in the same order.
// Validation stops at the first gap.
TEST_P(MiniGameValidation, WeChatAndOppoReportOnlyTheFirstMissingKeyInCheckOrder) {
    KxJson data = fullMiniGameSection;
    for (const auto& key : GetParam().removed) data.erase(key);
    for (const bool oppo : {false, true}) {
        // A new capture for each model keeps the line count below from including the other model's
        // output.
        engine::LogCapture logs;
        const bool valid = oppo ? KxOppoKyxConfig().init_config(data) : KxWechatConfig().init_config(data);
        EXPECT_FALSE(valid);
        EXPECT_TRUE(logs.contains(missingLine(GetParam().reported))) << logs.text();
        // One line break means one line: with app_id and version both gone, only app_id may be
        // reported.
        EXPECT_EQ(std::count(logs.text().begin(), logs.text().end(), '\n'), 1) << logs.text();
    }
}

// Pairs of removed keys show the order: app_id comes before version, banner_configs before
// interstitial_configs, and version before reward_video_pos_id. The single removals show that the
// key is required at all.
INSTANTIATE_TEST_SUITE_P(
    Keys, MiniGameValidation,
    ::testing::Values(MissingKeys{"AppIdAndVersion", {"app_id", "version"}, "app_id"},
                      MissingKeys{
                          "BannerAndLater", {"banner_configs", "interstitial_configs"}, "banner_configs"},
                      MissingKeys{"VersionAndRewardId", {"reward_video_pos_id", "version"}, "version"},
                      MissingKeys{"RewardId", {"reward_video_pos_id"}, "reward_video_pos_id"},
                      MissingKeys{"Interstitial", {"interstitial_configs"}, "interstitial_configs"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(MiniGameConfig, ACompleteSectionFillsTheModelWithTextForms) {
    KxWechatConfig wechat;
    ASSERT_TRUE(wechat.init_config(fullMiniGameSection));
    EXPECT_EQ(wechat.appId, "wx1");
    // The number 7 in the section becomes the text "7", while the two ad sections below keep their
    // JSON form.
    EXPECT_EQ(wechat.version, "7");
    EXPECT_EQ(wechat.reward_video_pos_id, "rv1");
    EXPECT_EQ(wechat.bannerAdConfigs, fullMiniGameSection["banner_configs"]);
    EXPECT_EQ(wechat.intersitialAdConfigs, fullMiniGameSection["interstitial_configs"]);
}

// The second section has an app_id but no version, so it fails on version; the first passes
// without an app_id, and the log never mentions that key.
TEST(MiniGameConfig, KwaiNeedsOnlyVersionAndRewardId) {
    engine::LogCapture logs;
    EXPECT_TRUE(
        KxKwaiKyxConfig().init_config(KxJson::parse(R"({"version": "2.0", "reward_video_pos_id": "k"})")));
    EXPECT_FALSE(
        KxKwaiKyxConfig().init_config(KxJson::parse(R"({"app_id": "x", "reward_video_pos_id": "k"})")));
    EXPECT_TRUE(logs.contains(missingLine("version"))) << logs.text();
    EXPECT_FALSE(logs.contains("app_id"));
}

class LocalConfig : public sdktest::SdkCoreTest {};

// No key is required on Android. Only the model of the current platform is created, so debugConfig
// stays empty.
TEST_F(LocalConfig, AnEmptyAndroidObjectIsValidAndKeepsTheDefaultVersion) {
    PlatUtils::setPlatform(engine::Platform::Android);
    KxCommonConfig config;
    ASSERT_TRUE(config.init_local_config(KxJson::object()));
    ASSERT_TRUE(config.androidConfig);
    EXPECT_EQ(config.androidConfig->version, "1.0.0");
    EXPECT_EQ(config.androidConfig->appId, "");
    EXPECT_EQ(PlatUtils::native_channel, "");
    EXPECT_FALSE(config.debugConfig);
}

// The keys are optional one by one: version is absent and keeps its default while the others are
// taken over. The channel is also stored in a static of PlatUtils, where code without access to
// the configuration can read it.
TEST_F(LocalConfig, AndroidCopiesEachKeyItFindsAndTheChannelIntoPlatUtils) {
    PlatUtils::setPlatform(engine::Platform::Android);
    KxCommonConfig config;
    ASSERT_TRUE(config.init_local_config(KxJson::parse(R"({"app_id": 42, "channel": "huawei"})")));
    // A numeric app_id is accepted and kept as the text "42".
    EXPECT_EQ(config.androidConfig->appId, "42");
    EXPECT_EQ(config.androidConfig->version, "1.0.0");
    EXPECT_EQ(config.androidConfig->channel, "huawei");
    EXPECT_EQ(PlatUtils::native_channel, "huawei");
}

TEST_F(LocalConfig, TheEditorAndTheDesktopPlayerAcceptASectionWithoutKeys) {
    for (const auto platform : {engine::Platform::Editor, engine::Platform::Desktop}) {
        PlatUtils::setPlatform(platform);
        // A new object for each platform, so the debug section seen in the second round cannot
        // come from the first.
        KxCommonConfig config;
        EXPECT_TRUE(config.init_local_config(KxJson::object()));
        ASSERT_TRUE(config.debugConfig);
        EXPECT_EQ(config.debugConfig->version, "1.0.0");
        EXPECT_EQ(config.otherConfig.rb_app_id, "");
    }
}

// A null value means that there is no configuration and is refused, unlike the empty object in the
// cases above, which is valid.
TEST_F(LocalConfig, NoConfigurationIsReportedOnEveryPlatform) {
    for (const auto platform :
         {engine::Platform::Editor, engine::Platform::Desktop, engine::Platform::Android}) {
        PlatUtils::setPlatform(platform);
        // The same line is expected for each platform, so the log is emptied to keep an earlier
        // round from satisfying a later one.
        logs.clear();
        EXPECT_FALSE(KxCommonConfig().init_local_config(KxJson()));
        EXPECT_TRUE(logs.contains("[KxCommon]:本地配置为空，验证失败！")) << engine::platformName(platform);
    }
}

}  // namespace
