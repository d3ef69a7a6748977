// Launching the facade: the start scene's nodes, the configuration it loads, the tool it picks and
// the order in which waiting handlers run when the SDK becomes ready.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/node.h"
#include "sdk/core/KxToolDebug.h"
#include "sdk/core/PlatUtils.h"
#include "tests/sdk/core/sdk_test_support.h"

namespace {

// A login that answers only when the test says so, as the analytics server does.
struct HeldLogin {
    // Empty until the tool asks for a login, so a test can also read it to learn whether a login
    // was requested.
    KxToolDebug::LoginCallBack pending;
    // Moves the callback out and clears the slot before calling it, so a login requested from
    // inside the callback would keep its own entry. A login must be pending: calling an empty
    // std::function throws.
    void answer(bool success) {
        auto callBack = std::move(pending);
        pending = nullptr;
        callBack(success, "");
    }
};

// Tests call install, then LaunchAdCompent, and decide themselves when the login answers. The base
// fixture resets the SDK's static state before and after, so no test sees the launch of an earlier
// one.
class FacadeStartup : public sdktest::SdkCoreTest {
protected:
    // Puts in place what the launch depends on, so it has to run before LaunchAdCompent: platform
    // and document, ad manager hooks, the held login and the start nodes.
    void install(engine::Platform platform, const std::string& configFile = "") {
        KxSdk::install(scene, {platform, configFile});
        KxUtils::setAdManagerHooks(sdktest::recordingAdManagerHooks());
        KxToolDebug::setLogin(
            [this](KxToolDebug::LoginCallBack callBack) { login.pending = std::move(callBack); });
        KxSdk::addFacadeNodes(scene);
    }

    // A configuration document in a temporary file, standing in for --config.
    std::string documentFile(const std::string& text) {
        // The process id keeps test programs running side by side apart, and files.size() the
        // documents of one test: process 4242 gets kx-config-4242-0.json, then
        // kx-config-4242-1.json.
        const auto file =
            std::filesystem::temp_directory_path() /
            ("kx-config-" + std::to_string(::getpid()) + "-" + std::to_string(files.size()) + ".json");
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the SDK opens the path.
        std::ofstream(file) << text;
        files.push_back(file);
        return file.string();
    }
    ~FacadeStartup() override {
        for (const auto& file : files) std::filesystem::remove(file);
    }

    HeldLogin login;
    std::vector<std::filesystem::path> files;
};

TEST_F(FacadeStartup, FirstLaunchActivatesTheFacadeAndKeepsItsHolder) {
    install(engine::Platform::Editor);
    KxUtils::LaunchAdCompent();

    engine::Node* holder = scene.find("KxUtilsPar_Instance");
    ASSERT_NE(holder, nullptr) << logs.text();
    // With the holder found under its _Instance name, a null here shows that no node is left under
    // the start scene's name.
    EXPECT_EQ(scene.find("KxUtilsPar"), nullptr);
    EXPECT_TRUE(holder->keepAcrossScenes());
    engine::Node* facade = holder->find("KxUtils");
    ASSERT_TRUE(facade->activeSelf());
    EXPECT_EQ(KxUtils::instance.get(), facade->getComponent<KxUtils>());
    EXPECT_TRUE(logs.contains("[KxCommon]:Kx广告组件， 版本：1.1.2 init"));
    EXPECT_TRUE(logs.contains("[KxCommon]:当前平台为：编辑器"));
    EXPECT_NE(dynamic_cast<KxToolDebug*>(KxUtils::kxTool.get()), nullptr);
    EXPECT_TRUE(KxUtils::adManager);
    EXPECT_GT(KxUtils::luanch_time, 0);
}

TEST_F(FacadeStartup, ThePackagedDocumentGivesTheEditorItsTestSection) {
    install(engine::Platform::Editor);
    KxUtils::LaunchAdCompent();
    EXPECT_EQ(KxUtils::config->otherConfig.rb_app_id, "altrix_rb_1001");
    ASSERT_TRUE(KxUtils::config->debugConfig);
    // The fallback "0" differs from the stored "10", so this value can only have come from the
    // document.
    EXPECT_EQ(KxUtils::getConfigStrValue("Unlocklevel", "0"), "10");
    EXPECT_TRUE(KxUtils::checkConfigHashKey("ad_location_configs"));
    EXPECT_FALSE(KxUtils::checkConfigHashKey("rb_app_id"))
        << "the active object is the section, not the document";
}

TEST_F(FacadeStartup, ASecondLaunchDestroysTheNewHolderAndKeepsTheFirstFacade) {
    install(engine::Platform::Editor);
    KxUtils::LaunchAdCompent();
    const KxUtils* first = KxUtils::instance.get();
    frames(1);

    // The loading scene entered again: a new holder with its own inactive facade.
    scene.clear();
    engine::Node& second = KxSdk::addFacadeNodes(scene);
    // The new holder is destroyed by the end of the next frame, after which the plain reference
    // dangles. The NodeRef can still be tested then, and turns false.
    const engine::NodeRef secondRef(second);
    KxUtils::LaunchAdCompent();
    EXPECT_FALSE(second.find("KxUtils")->activeSelf()) << "the new facade is never created";
    frames(1);

    EXPECT_FALSE(secondRef);
    EXPECT_EQ(KxUtils::instance.get(), first);
    ASSERT_NE(scene.find("KxUtilsPar_Instance"), nullptr) << "kept across the scene change";
    EXPECT_EQ(scene.find("KxUtils")->getComponent<KxUtils>(), first);
}

TEST_F(FacadeStartup, HandlersRegisteredBeforeReadinessRunOnceInOrderAndLaterOnesAtOnce) {
    install(engine::Platform::Editor);
    KxUtils::LaunchAdCompent();
    std::vector<std::string> ran;
    KxUtils::registerServerInitEvent([&] { ran.push_back("a"); });
    KxUtils::registerServerInitEvent([&] { ran.push_back("b"); });
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(KxUtils::checkCommonIsInit());
    EXPECT_EQ(KxUtils::adManager->initAdConfigCalls, 0);

    ASSERT_TRUE(login.pending) << "the editor tool waits for the analytics login";
    // No frame runs between this call and the checks below: the callback makes the SDK ready and
    // runs the waiting handlers before answer returns.
    login.answer(true);
    EXPECT_TRUE(KxUtils::commonIsInit);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(KxUtils::adManager->initAdConfigCalls, 1) << "the start-up's own handler ran first";
    EXPECT_TRUE(KxUtils::show_log_to_console) << "copied from the packaged test section";
    EXPECT_TRUE(logs.contains("[KxCommon]:测试模式拉取配置成功"));
    EXPECT_LT(logs.text().find("组件初始化成功！"),
              logs.text().find("组件配置初始化完成，执行广告配置初始化！"));

    // The SDK is ready by now, so the handler runs inside the registration call itself and is not
    // left in the waiting list.
    KxUtils::registerServerInitEvent([&] { ran.push_back("c"); });
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(KxUtils::serverInitEvents.empty());
}

TEST_F(FacadeStartup, AFailedLoginStillMakesTheSdkReady) {
    install(engine::Platform::Desktop);
    KxUtils::LaunchAdCompent();
    // Readiness follows from the login having answered; the result passed here changes the logged
    // message.
    login.answer(false);
    EXPECT_TRUE(KxUtils::commonIsInit);
    EXPECT_TRUE(logs.contains("[KxCommon]:测试模式拉取配置失败"))
        << "an Error line prints on the desktop player";
}

struct BrokenDocument {
    // Also becomes the suffix of the test's name, so it must be unique among the cases and hold
    // only letters, digits or underscores.
    const char* name;
    std::string text;
    std::string firstError;
};

// Google Test finds this through argument-dependent lookup when it prints the parameter. Without
// it, messages would show the raw bytes of the struct.
void PrintTo(const BrokenDocument& c, std::ostream* out) {
    *out << c.name;
}

// FacadeStartup already derives from testing::Test, so only the parameter interface is added,
// which supplies GetParam.
class InvalidConfiguration : public FacadeStartup, public ::testing::WithParamInterface<BrokenDocument> {};

TEST_P(InvalidConfiguration, LeavesTheSdkNotReadyWithLookupsGivingDefaults) {
    // The editor reads the "test" section, which is why NoTestSection is rejected although it has
    // a "wechat" section.
    install(engine::Platform::Editor, documentFile(GetParam().text));
    KxUtils::LaunchAdCompent();

    // For NoTestSection the expected text is part of the message checked next, so one log line
    // satisfies both checks.
    EXPECT_TRUE(logs.contains(GetParam().firstError)) << logs.text();
    EXPECT_TRUE(logs.contains("[KxCommon]:本地配置验证失败，请先检查本地配置！"));
    EXPECT_TRUE(KxUtils::adManager) << "the manager exists so that advert calls end at the readiness gate";
    EXPECT_FALSE(KxUtils::kxTool);
    // Without a tool no login is requested, so no later answer can make the SDK ready.
    EXPECT_FALSE(login.pending);

    bool ran = false;
    KxUtils::registerServerInitEvent([&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(logs.contains("组件未完成基础初始化，不执行回调监听"));
    EXPECT_FALSE(KxUtils::checkCommonIsInit());
    EXPECT_TRUE(logs.contains("[KxCommon]:组件未初始化成功！"));

    // NoOther holds Unlocklevel "5" in its test section, yet the caller's "10" comes back: the
    // section of a rejected document is not used for lookups.
    EXPECT_EQ(KxUtils::getConfigStrValue("Unlocklevel", "10"), "10");
    EXPECT_TRUE(logs.contains("服务器不包含字段: Unlocklevel，返回本地默认值: 10"));
    EXPECT_EQ(KxUtils::getConfigIntValue("banner_refresh_time", -1), -1);
    EXPECT_TRUE(logs.contains("配置中没有banner_refresh_time参数！"));
}

// NestedTooDeep opens 60000 arrays against the limit of 64 named in its message, and is turned
// away as a whole although its "other" and "test" sections would do.
INSTANTIATE_TEST_SUITE_P(
    Documents, InvalidConfiguration,
    ::testing::Values(
        BrokenDocument{"NoOther", R"({"test": {"Unlocklevel": "5"}})",
                       "rb_app_id 未配置！组件不执行初始化！"},
        BrokenDocument{"NoAppId", R"({"other": {}, "test": {}})", "rb_app_id 未配置！组件不执行初始化！"},
        BrokenDocument{"NoTestSection", R"({"other": {"rb_app_id": "r"}, "wechat": {}})", "本地配置验证失败"},
        BrokenDocument{"NotJson", R"({"other": {"rb_app_id": )", "不是 JSON 对象"},
        // Nested that deep, a section the game never reads used to crash the start-up.
        BrokenDocument{"NestedTooDeep",
                       R"({"other": {"rb_app_id": "r"}, "test": {}, "unused": )" + std::string(60000, '[') +
                           std::string(60000, ']') + "}",
                       "不是 JSON 对象，忽略该配置 (nested deeper than 64)"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
