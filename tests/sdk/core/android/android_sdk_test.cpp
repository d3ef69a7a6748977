// The Android path over real JNI: the SDK starts the Java VM hosting the native SDK stand-in, reads
// its configuration from it, calls it for every tool operation and receives its messages on the
// main thread. The VM is created once per process, by the first install, and shared by the cases.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/base/trace.h"
#include "engine/platform/native_bridge.h"
#include "sdk/core/AndroidJavaClassHelper.h"
#include "sdk/core/KxConstant.h"
#include "sdk/core/KxToolNativeAndroid.h"
#include "sdk/core/PlatUtils.h"
#include "tests/sdk/core/sdk_test_support.h"
#include "tests/sdk/stand_in_calls.h"
#include "tools/native-sdk-standin/class_path.h"

namespace {

using nlohmann::json;

// The --config file of this process: the VM reads its path at creation, the stand-in re-reads the
// text on every "getLocalConfig".
const std::filesystem::path& configFile() {
    // The process id keeps test programs running at the same time apart. The path stays the same
    // for the whole process, which it must, because the VM takes it once at creation while the
    // cases only change the text behind it.
    static const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                              ("kx-android-config-" + std::to_string(::getpid()) + ".json");
    return file;
}

class AndroidSdk : public sdktest::SdkCoreTest {
protected:
    // Runs before each test body, so a case that writes nothing starts from this valid
    // configuration and text left by an earlier case cannot leak in.
    AndroidSdk() { writeConfig(R"({"app_id": "a1", "channel": "huawei", "kx_game_real_name": 0})"); }
    // remove returns false for a file that is already gone, so the case that deletes the
    // configuration itself still tears down normally.
    ~AndroidSdk() override { std::filesystem::remove(configFile()); }

    static void writeConfig(const std::string& text) { std::ofstream(configFile(), std::ios::trunc) << text; }

    // Installs the SDK for Android and launches the facade; device logging on so tests see the lines.
    void launch() {
        // A failed ASSERT leaves only this function, not the test body that called it, so a case
        // goes on after a failed install and its own checks fail too.
        ASSERT_TRUE(KxSdk::install(
            scene, {engine::Platform::Android, configFile().string(), tools::nativeSdkStandInClassPath()}))
            << logs.text();
        // The hooks have to be in place before LaunchAdCompent, which already calls initAdConfig
        // when the native configuration is valid.
        KxUtils::setAdManagerHooks(hooks());
        KxUtils::directShowLog = true;
        KxSdk::addFacadeNodes(scene);
        // The VM outlives a case, so its record may still hold calls from earlier ones. Emptying
        // it here leaves only what LaunchAdCompent causes for the next take.
        takeStandInCalls();
        KxUtils::LaunchAdCompent();
    }

    KxAdManagerHooks hooks() {
        // Starts from the shared recording hooks and replaces one of them. The replacement still
        // appends to videoResults, so tests read results the usual way and learn the delivering
        // thread as well.
        KxAdManagerHooks recording = sdktest::recordingAdManagerHooks();
        recording.rewardVideoAdCallBack = [this](KxAdManager& manager, const std::string& result) {
            resultThread = std::this_thread::get_id();
            manager.videoResults.push_back(result);
        };
        return recording;
    }

    // A default-constructed id equals that of no running thread, so comparing it with the current
    // thread also proves that the hook ran.
    std::thread::id resultThread;
};

TEST_F(AndroidSdk, TheNativeConfigurationMakesTheSdkReadyAtOnce) {
    launch();
    EXPECT_TRUE(KxUtils::commonIsInit) << "ready before LaunchAdCompent returns\n" << logs.text();
    // Comparing the whole vector checks the number of calls too: the configuration is fetched
    // exactly once and nothing else is called during the launch.
    EXPECT_EQ(takeStandInCalls(), std::vector<json>{json::array({"getLocalConfig"})});
    EXPECT_TRUE(logs.contains(R"([KxCommon]:获取到原生端服务器配置:{"app_id": "a1")")) << logs.text();
    EXPECT_TRUE(logs.contains("[KxCommon]:当前平台为：Android"));
    EXPECT_NE(dynamic_cast<KxToolNativeAndroid*>(KxUtils::kxTool.get()), nullptr);
    EXPECT_EQ(KxUtils::adManager->initAdConfigCalls, 1);
    ASSERT_TRUE(KxUtils::config->androidConfig);
    EXPECT_EQ(KxUtils::config->androidConfig->appId, "a1");
    EXPECT_EQ(PlatUtils::native_channel, "huawei");
    // The configured 0 differs from the default 5, so a lookup that treated zero as absent would
    // fail here.
    EXPECT_EQ(KxUtils::getConfigIntValue("kx_game_real_name", 5), 0);
}

// Repeats the steps of launch() instead of calling it, because the throwing hook must be set
// before LaunchAdCompent and launch() would install the recording hooks.
TEST_F(AndroidSdk, AFailingStartUpOfTheToolIsLoggedAndTheGameCarriesOn) {
    ASSERT_TRUE(KxSdk::install(
        scene, {engine::Platform::Android, configFile().string(), tools::nativeSdkStandInClassPath()}));
    KxAdManagerHooks failing = sdktest::recordingAdManagerHooks();
    // The text of the exception has to come back after #msg= in the log line, which shows that it
    // was caught together with its message.
    failing.initAdConfig = [](KxAdManager&) { throw std::runtime_error("agent missing"); };
    KxUtils::setAdManagerHooks(failing);
    KxUtils::directShowLog = true;
    KxSdk::addFacadeNodes(scene);
    KxUtils::LaunchAdCompent();
    EXPECT_TRUE(logs.contains("[KxCommon]:erro 初始化安卓端工具类异常！ #msg=agent missing")) << logs.text();
    EXPECT_NE(scene.find("KxUtilsPar_Instance"), nullptr);
    // Two frames after the failure show that the facade left in the scene can still be updated.
    frames(2);
}

// Separates an object without keys, which is valid and keeps the model's default version, from the
// answers below that are no object and are refused.
TEST_F(AndroidSdk, AnEmptyObjectIsAValidConfiguration) {
    writeConfig("{}");
    launch();
    EXPECT_TRUE(KxUtils::commonIsInit) << logs.text();
    EXPECT_EQ(KxUtils::config->androidConfig->version, "1.0.0");
}

// One answer of the native side that must be refused. The name becomes the suffix of the test
// name, so it has to be unique and made of letters and digits.
struct BadNativeConfig {
    const char* name;
    std::string text;  // nothing: the file is missing and the stand-in answers null
    bool writeFile;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const BadNativeConfig& c, std::ostream* out) {
    *out << c.name;
}

class BadNativeConfiguration : public AndroidSdk, public ::testing::WithParamInterface<BadNativeConfig> {};

// The file is prepared before launch(), since the answer is read during the launch. After a
// refusal no tool exists and lookups return the caller's default, here "10".
TEST_P(BadNativeConfiguration, LeavesTheSdkNotReady) {
    if (GetParam().writeFile) {
        writeConfig(GetParam().text);
    } else {
        // The fixture's constructor has already written a valid file, so skipping the write would
        // not be enough to make it missing.
        std::filesystem::remove(configFile());
    }
    launch();
    EXPECT_FALSE(KxUtils::commonIsInit);
    EXPECT_FALSE(KxUtils::kxTool);
    EXPECT_TRUE(logs.contains("[KxCommon]:本地配置验证失败，请先检查本地配置！")) << logs.text();
    EXPECT_EQ(KxUtils::getConfigStrValue("Unlocklevel", "10"), "10");
}

// The cases fail at different points: no text, text cut off after the colon, valid JSON that is an
// array, and no file.
INSTANTIATE_TEST_SUITE_P(Answers, BadNativeConfiguration,
                         ::testing::Values(BadNativeConfig{"Empty", "", true},
                                           BadNativeConfig{"NotJson", "{\"app_id\": ", true},
                                           BadNativeConfig{"NotAnObject", "[1, 2]", true},
                                           BadNativeConfig{"Missing", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One operation with the calls it must cause. Each entry of reached is an array with the Java
// method name first and its arguments after it.
struct NativeToolCall {
    const char* name;
    std::function<void()> call;
    std::vector<json> reached;
    const char* line;  // "" when the operation logs nothing
};

// Every row is checked for the exact calls, the log line and the absence of a JNI error, as a
// wrong signature would show up only in the log and not as an exception.
TEST_F(AndroidSdk, EachToolOperationReachesTheNativeSdkWithItsSignature) {
    launch();
    ASSERT_TRUE(KxUtils::commonIsInit) << logs.text();
    takeStandInCalls();
    auto& tool = dynamic_cast<KxToolNativeAndroid&>(*KxUtils::kxTool);
    // The expected arguments are in Java order, which can differ from the C++ one:
    // ReportLevel("start", 3) arrives as ["eventLevel", 3, "start"]. A vibrate value of 3 is
    // handled like Long. sendEvent reaches nothing and logs nothing.
    const std::vector<NativeToolCall> calls{
        {"jumpMoreGame",
         [&] { tool.jumpMoreGame(); },
         {json::array({"showNativeMoreGame"})},
         "点击了更多游戏挂件"},
        {"jumpPravicy",
         [&] { tool.jumpPravicy(); },
         {json::array({"showPrivacyAgreement"})},
         "点击了隐私协议挂件"},
        {"exitGame", [] { KxUtils::exitGame(); }, {json::array({"gameExit"})}, "调用退出游戏功能"},
        {"vibrate 1",
         [&] { tool.vibrate(VibrateType::Short); },
         {json::array({"vibrateShort"})},
         "调用了短震动"},
        {"vibrate 2",
         [&] { tool.vibrate(VibrateType::Long); },
         {json::array({"vibrateLong"})},
         "调用了长震动"},
        {"vibrate 3",
         [&] { tool.vibrate(static_cast<VibrateType>(3)); },
         {json::array({"vibrateLong"})},
         "调用了长震动"},
        {"showKxRealNameAuthPanel",
         [] { KxUtils::showKxRealNameAuthPanel(); },
         {json::array({"showRealNameAuthPanel", ""})},
         "调用原生实名制认证弹窗"},
        {"ReportLevel",
         [&] { tool.ReportLevel("start", 3); },
         {json::array({"eventLevel", 3, "start"})},
         "关卡上报：#levelStatus=start #level=3"},
        {"sendEvent", [&] { tool.sendEvent("k"); }, {}, ""},
    };
    for (const NativeToolCall& c : calls) {
        // Cleared for each row, so a line from an earlier operation cannot satisfy this one; both
        // long vibrations log the same text.
        logs.clear();
        c.call();
        EXPECT_EQ(takeStandInCalls(), c.reached) << c.name;
        if (*c.line != '\0') {
            EXPECT_TRUE(logs.contains(std::string("[KxCommon]:") + c.line)) << c.name;
        }
        EXPECT_FALSE(logs.contains("JNI Call Error")) << c.name << "\n" << logs.text();
    }

    // getDeviceInfo neither answers its callback before returning nor calls the native side, so a
    // caller must not wait for a result from it.
    bool answered = false;
    tool.getDeviceInfo(KxJson::object(), [&](bool, const std::string&) { answered = true; });
    EXPECT_FALSE(answered);
    EXPECT_TRUE(takeStandInCalls().empty());
}

// The counterpart of the table above, where the setting is 0 and the same call does reach
// showRealNameAuthPanel.
TEST_F(AndroidSdk, ANegativeRealNameSettingKeepsThePopupClosed) {
    writeConfig(R"({"kx_game_real_name": -1})");
    launch();
    takeStandInCalls();
    KxUtils::showKxRealNameAuthPanel();
    EXPECT_TRUE(takeStandInCalls().empty());
    EXPECT_TRUE(logs.contains("[KxCommon]:服务器配置不显示实名弹窗！"));
}

// Walks through the ways a native call can fail. The log is cleared before each one because they
// share the same error text and an earlier line would hide a missing one.
TEST_F(AndroidSdk, FailedNativeCallsLogJniCallErrorAndTheGameKeepsRunning) {
    launch();
    logs.clear();
    AndroidJavaClassHelper::CallStatic("noSuchMethod", {std::int32_t{1}});
    EXPECT_TRUE(logs.contains("JNI Call Error\n")) << "a missing method";
    logs.clear();
    // The name exists, so it is the requested return type that makes the lookup fail; the caller
    // receives an empty string instead of an exception.
    EXPECT_EQ(AndroidJavaClassHelper::CallStatic<std::string>("eventWithName", {std::string("x")}), "")
        << "a method of that name returning no text";
    EXPECT_TRUE(logs.contains("JNI Call Error\n"));
    logs.clear();
    KxUtils::Vibrate(150);
    EXPECT_TRUE(logs.contains("JNI Call Error\n"))
        << "a missing class: the desktop VM has no engine activity";

    // The record has not been emptied since the launch, so only its last entry is compared.
    AndroidJavaClassHelper::CallStatic("vibrateShort");
    EXPECT_EQ(takeStandInCalls().back(), json::array({"vibrateShort"})) << "later calls still go through";

    // Unbinds the helper while the tool object stays alive, which shows that the tool goes through
    // the helper on each call.
    AndroidJavaClassHelper::reset();
    logs.clear();
    KxUtils::kxTool->jumpMoreGame();
    EXPECT_TRUE(logs.contains("JNI Call Error\n")) << "no VM bound";
    frames(3);
    EXPECT_TRUE(KxUtils::commonIsInit);
}

// Waits first without frames, to prove that the message stays queued, and then runs frames until
// it is delivered.
TEST_F(AndroidSdk, AMessageFromAJavaThreadIsHandledOnTheMainThreadBetweenFrames) {
    launch();
    AndroidJavaClassHelper::CallStatic("showVideo");
    // The stand-in answers from its own thread after 100 ms; the message waits in the queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(KxUtils::adManager->videoResults.empty()) << "nothing is delivered outside the frame loop";
    // The limit turns a lost message into a failed size check below instead of an endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (KxUtils::adManager->videoResults.empty() && std::chrono::steady_clock::now() < deadline) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Fatal, because the lines after it index the first result. A size of one also rules out a
    // second delivery.
    ASSERT_EQ(KxUtils::adManager->videoResults.size(), 1u) << logs.text();
    EXPECT_EQ(json::parse(KxUtils::adManager->videoResults[0])["code"], 1);
    EXPECT_EQ(resultThread, std::this_thread::get_id());
    EXPECT_TRUE(logs.contains("[KxCommon]:rewardVideoAdCallBack result："));
}

TEST_F(AndroidSdk, EveryNativeCallIsWrittenToTheTrace) {
    const auto traceFile = std::filesystem::temp_directory_path() /
                           ("kx-android-trace-" + std::to_string(::getpid()) + ".jsonl");
    // Opened before the launch so that getLocalConfig, called during it, is the first native
    // record.
    ASSERT_TRUE(engine::trace::open(traceFile));
    launch();
    dynamic_cast<KxToolNativeAndroid&>(*KxUtils::kxTool).ReportLevel("complete", 8);
    AndroidJavaClassHelper::CallStatic("noSuchMethod");
    // Closed before reading, so that buffered records are in the file.
    engine::trace::close();

    std::vector<json> native;
    std::ifstream in(traceFile);
    for (std::string line; std::getline(in, line);) {
        const json record = json::parse(line);
        // The trace can hold other kinds of record; dropping them keeps the indices below tied to
        // native calls alone.
        if (record["kind"] == "native") native.push_back(record);
    }
    // Deleted before the fatal size check, so a failure there leaves no file behind.
    std::filesystem::remove(traceFile);
    ASSERT_EQ(native.size(), 3u);
    EXPECT_EQ(native[0]["method"], "getLocalConfig");
    EXPECT_EQ(native[0]["class"], "aa.b.c.a");
    EXPECT_EQ(native[1]["method"], "eventLevel");
    EXPECT_EQ(native[1]["args"], json::array({8, "complete"}));
    EXPECT_EQ(native[2]["method"], "noSuchMethod") << "failed calls are recorded too";
}

}  // namespace
