// The stand-in of the native SDK class, reached over the bridge as the game reaches it on a phone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/platform/native_bridge.h"
#include "tests/engine/platform/test_jvm.h"

namespace engine {
namespace {

using namespace std::string_literals;
using nlohmann::json;
using test::standIn;

// The record of calls lives on the Java side and is shared by the tests of a process, so SetUp
// takes and drops whatever earlier ones left there.
class NativeSdkStandIn : public ::testing::Test {
protected:
    void SetUp() override { test::takeStandInCalls(bridge); }

    NativeBridge bridge{test::testJvm().envSource()};
    LogCapture logs;
};

// One call and the line it must leave in the record: a JSON array of the method name followed by
// the arguments as Java received them.
struct ContractCall {
    const char* method;
    std::vector<NativeArg> args;
    json recorded;
};

// Every static method the SDK calls, with the argument types it passes.
const std::vector<ContractCall> contract{
    {"eventLevel", {std::int32_t{12}, "complete"s}, json::array({"eventLevel", 12, "complete"})},
    {"eventLevel",
     {std::int32_t{12}, "complete"s, "Marivo"s},
     json::array({"eventLevel", 12, "complete", "Marivo"})},
    {"eventWithName", {"到达位置1"s}, json::array({"eventWithName", "到达位置1"})},
    {"eventWithNameAndstringValue", {"k"s, "v"s}, json::array({"eventWithNameAndstringValue", "k", "v"})},
    {"eventWithNameAndIntValue", {"k"s, 2.5f}, json::array({"eventWithNameAndIntValue", "k", 2.5})},
    {"eventWithNameAndJsonValue",
     {"k"s, R"({"a":[1]})"s},
     json::array({"eventWithNameAndJsonValue", "k", R"({"a":[1]})"})},
    {"showBanner", {R"({"location":1})"s}, json::array({"showBanner", R"({"location":1})"})},
    {"hideBanner", {""s}, json::array({"hideBanner", ""})},
    {"showInterstitial", {}, json::array({"showInterstitial"})},
    {"showFullScreenVideo", {}, json::array({"showFullScreenVideo"})},
    {"showNativeIcon", {R"({"location":3})"s}, json::array({"showNativeIcon", R"({"location":3})"})},
    {"hideNativeIcon", {}, json::array({"hideNativeIcon"})},
    {"showNativeMoreGame", {}, json::array({"showNativeMoreGame"})},
    {"showPrivacyAgreement", {}, json::array({"showPrivacyAgreement"})},
    {"vibrateShort", {}, json::array({"vibrateShort"})},
    {"vibrateLong", {}, json::array({"vibrateLong"})},
    {"gameExit", {}, json::array({"gameExit"})},
    {"showRealNameAuthPanel", {""s}, json::array({"showRealNameAuthPanel", ""})},
};

TEST_F(NativeSdkStandIn, EveryContractMethodIsReachedWithItsArguments) {
    for (const ContractCall& call : contract) {
        // All calls go out before the record is read, so their order is checked too. eventLevel
        // occurs with two and with three arguments, so the argument list has to select the right
        // Java overload.
        EXPECT_TRUE(bridge.callStatic(standIn, call.method, call.args)) << call.method;
    }
    const std::vector<std::string> lines = test::takeStandInCalls(bridge);
    // Must be fatal: the loop below uses the index of a line to look into contract, which would
    // run past its end if there were more lines than calls.
    ASSERT_EQ(lines.size(), contract.size()) << logs.text();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Parsing makes spacing irrelevant. The float argument 2.5 has an exact binary form, so it
        // compares equal after its trip through Java and JSON text.
        EXPECT_EQ(json::parse(lines[i]), contract[i].recorded) << lines[i];
    }
    EXPECT_TRUE(test::takeStandInCalls(bridge).empty()) << "taking the calls empties the record";
}

class LocalConfig : public NativeSdkStandIn {
protected:
    void TearDown() override { test::setJavaProperty(bridge, "altrix.config", ""); }

    // The optional keeps a failed call apart from an empty result: an optional without a value
    // does not equal "", so the comparisons below also demand that the call succeeded.
    std::optional<std::string> getLocalConfig() {
        return bridge.callStatic<std::string>(standIn, "getLocalConfig");
    }

    // The process id keeps test processes running side by side from using the same file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("altrix-config-" + std::to_string(::getpid()) + ".json");
};

TEST_F(LocalConfig, ReturnsTheDocumentOfTheConfiguredFile) {
    const std::string document =
        R"({"channel":"渠道","banner_refresh_time":30,"company":{"subject":"某公司"}})";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Java reads it.
    std::ofstream(file) << document;
    test::setJavaProperty(bridge, "altrix.config", file.string());
    // Compared as text, not as parsed JSON: the file's content must come back character for
    // character, including the non-ASCII names.
    EXPECT_EQ(getLocalConfig(), document);
    std::filesystem::remove(file);
}

TEST_F(LocalConfig, WithoutAFileIsTheEmptyConfigurationObject) {
    EXPECT_EQ(getLocalConfig(), "{}");
}

TEST_F(LocalConfig, UnreadableFileGivesNoConfiguration) {
    // Nothing creates this path, so the property is set but the file cannot be read. That differs
    // from no property at all, which gives "{}".
    test::setJavaProperty(bridge, "altrix.config", (file.string() + ".missing"));
    // Null on the Java side: the call itself succeeds and reads as empty.
    EXPECT_EQ(getLocalConfig(), "");
}

}  // namespace
}  // namespace engine
