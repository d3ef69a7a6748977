/*
 * Calls static Java methods through NativeBridge and checks what arrives, what comes back and what
 * is logged. The C++ types of the arguments and the requested result type form the JNI signature
 * that selects the Java method. A failed call gives false or an empty optional and leaves the
 * bridge usable. The tests share the VM from testJvm(), so calls recorded on the Java side outlive
 * a single test.
 */
#include "engine/platform/native_bridge.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "tests/engine/platform/test_jvm.h"

namespace engine {
namespace {

using namespace std::string_literals;
using test::probe;
using test::standIn;

// The bridge and the log capture are made anew for each test, so an observer or a logged line does
// not carry over to the next; the VM behind them is shared.
class NativeBridgeTest : public ::testing::Test {
protected:
    NativeBridge bridge{test::testJvm().envSource()};
    LogCapture logs;
};

TEST_F(NativeBridgeTest, EveryArgumentKindArrivesWithItsValue) {
    // 1 << 40 does not fit in 32 bits, so a narrowed argument would show. 2.5 and 0.125 are exact
    // in binary, which keeps the expected text exact.
    const auto text = bridge.callStatic<std::string>(
        probe, "describe", {"汉字 and 🎈"s, std::int32_t{-7}, std::int64_t{1} << 40, 2.5f, 0.125, true});
    EXPECT_EQ(text, "汉字 and 🎈|-7|1099511627776|2.5|0.125|true");
}

TEST_F(NativeBridgeTest, ArgumentTypesPickTheMatchingOverload) {
    EXPECT_EQ(bridge.callStatic<std::int32_t>(probe, "twice", {std::int32_t{21}}), 42);
    EXPECT_EQ(bridge.callStatic<std::int64_t>(probe, "twice", {std::int64_t{3} << 40}),
              std::int64_t{6} << 40);
    EXPECT_EQ(bridge.callStatic<float>(probe, "twice", {1.25f}), 2.5f);
    // Doubling changes only the exponent, so the exact comparison holds; a detour through float
    // would give a different value.
    EXPECT_EQ(bridge.callStatic<double>(probe, "twice", {0.1}), 0.2);
    EXPECT_EQ(bridge.callStatic<bool>(probe, "not", {false}), true);
    EXPECT_EQ(bridge.callStatic<bool>(probe, "not", {true}), false);
    EXPECT_FALSE(logs.contains("failed"));
}

TEST_F(NativeBridgeTest, TextSurvivesTheRoundTrip) {
    // Beyond the BMP (emoji) JNI's modified UTF-8 differs from UTF-8; embedded NUL too.
    for (const std::string& text :
         {""s, "plain"s, "关卡前段死亡"s, "ball 🏀 skin"s, "nul\0inside"s, "\"{}\"\n"s}) {
        // The s suffix on the literals keeps the text after the embedded NUL, where a plain C
        // string would end.
        EXPECT_EQ(bridge.callStatic<std::string>(probe, "echo", {text}), text);
    }
}

TEST_F(NativeBridgeTest, InvalidUtf8IsReplacedNotPassedOn) {
    // 0xff can never occur in UTF-8 and gives one replacement character. 0xe6 0xb1 is a three-byte
    // character cut short, and each of its bytes gives one. The literal is split because the b
    // would otherwise be read as another hex digit of \xff.
    EXPECT_EQ(bridge.callStatic<std::string>(probe, "echo",
                                             {"a\xff"
                                              "b\xe6\xb1"s}),
              "a\uFFFDb\uFFFD\uFFFD");
}

TEST_F(NativeBridgeTest, NullStringReadsAsEmpty) {
    // A null result is a successful call with an empty string, unlike a failed call, which gives
    // no value.
    EXPECT_EQ(bridge.callStatic<std::string>(probe, "nothing"), "");
}

TEST_F(NativeBridgeTest, VoidCallWithPlainLiteralsReachesTheStandIn) {
    // Takes away calls that earlier tests left in the shared VM, so that the list compared below
    // holds just this one.
    test::takeStandInCalls(bridge);
    // A string literal is a String argument (not a boolean), a plain integer an int.
    EXPECT_TRUE(bridge.callStatic(standIn, "eventLevel", {3, "start"}));
    EXPECT_EQ(test::takeStandInCalls(bridge), std::vector<std::string>{R"(["eventLevel",3,"start"])"});
}

struct FailingCall {
    const char* name;
    const char* className;
    const char* method;
    std::vector<NativeArg> args;
    const char* logged;
};

// GoogleTest finds this by overload and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const FailingCall& call, std::ostream* out) {
    *out << call.name;
}

class NativeBridgeFailure : public NativeBridgeTest, public ::testing::WithParamInterface<FailingCall> {};

TEST_P(NativeBridgeFailure, IsLoggedAndReportedAndTheBridgeKeepsWorking) {
    const FailingCall& call = GetParam();
    // The same call is made without a result and then with a String result, as each form reports
    // failure in its own way: false or an empty optional.
    EXPECT_FALSE(bridge.callStatic(call.className, call.method, call.args));
    EXPECT_FALSE(bridge.callStatic<std::string>(call.className, call.method, call.args).has_value());
    EXPECT_TRUE(logs.contains(call.logged)) << logs.text();
    // Asked again, the same failure is reported again rather than cached as a success.
    logs.clear();
    EXPECT_FALSE(bridge.callStatic(call.className, call.method, call.args));
    EXPECT_TRUE(logs.contains(call.logged)) << logs.text();

    EXPECT_EQ(bridge.callStatic<std::string>(probe, "echo", {"still here"s}), "still here");
}

// The logged fragments stop before the return type, because the test asks for each method with
// more than one result type. In the last one, F stands for the float argument.
INSTANTIATE_TEST_SUITE_P(
    Calls, NativeBridgeFailure,
    ::testing::Values(
        FailingCall{"MissingClass", "aa.b.c.Missing", "eventWithName", {"x"s}, "aa.b.c.Missing not found"},
        FailingCall{"MissingMethod",
                    standIn,
                    "eventWithNothing",
                    {},
                    "java.lang.NoSuchMethodError: eventWithNothing"},
        // eventLevel exists, but with (int, String): a float level is another method.
        FailingCall{"WrongArgumentTypes",
                    standIn,
                    "eventLevel",
                    {2.0f, "start"s},
                    "aa.b.c.a.eventLevel(FLjava/lang/String;)"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(NativeBridgeTest, JavaExceptionIsClearedAndLogged) {
    EXPECT_EQ(bridge.callStatic<std::int32_t>(probe, "explode", {"boom 爆炸"s}), std::nullopt);
    // The signature is built from the call: one String argument and, from the requested int32_t,
    // the result type I.
    EXPECT_TRUE(
        logs.contains("platformtest.Probe.explode(Ljava/lang/String;)I failed: "
                      "java.lang.IllegalStateException: boom 爆炸"))
        << logs.text();
    // A pending exception would make this call undefined (and -Xcheck:jni would report it).
    EXPECT_EQ(bridge.callStatic<std::int32_t>(probe, "twice", {std::int32_t{4}}), 8);
}

TEST_F(NativeBridgeTest, ObserverSeesEveryCallIncludingFailedOnes) {
    std::vector<std::pair<std::string, std::vector<NativeArg>>> seen;
    // The name and the arguments are copied, since the view and the reference need not outlast the
    // callback.
    bridge.setCallObserver([&](std::string_view method, const std::vector<NativeArg>& args) {
        seen.emplace_back(std::string(method), args);
    });
    bridge.callStatic(standIn, "eventWithNameAndIntValue", {"进入第一关100米"s, 100.0f});
    bridge.callStatic<std::string>(standIn, "getLocalConfig");
    // This call fails for want of such a method, yet it has to be the third one observed.
    bridge.callStatic(standIn, "noSuchMethod", {std::int32_t{1}});

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, "eventWithNameAndIntValue");
    EXPECT_EQ(seen[0].second, (std::vector<NativeArg>{"进入第一关100米"s, 100.0f}));
    EXPECT_EQ(seen[1].first, "getLocalConfig");
    EXPECT_TRUE(seen[1].second.empty());
    EXPECT_EQ(seen[2].first, "noSuchMethod");
}

TEST(NativeBridgeWithoutVm, EveryCallFailsCleanly) {
    LogCapture logs;
    // An environment source that returns null stands for a process without a VM; calls and
    // registration both have to report failure instead of using the null pointer.
    NativeBridge bridge([]() -> JNIEnv* { return nullptr; });
    EXPECT_FALSE(bridge.callStatic(standIn, "vibrateShort"));
    EXPECT_EQ(bridge.callStatic<std::string>(standIn, "getLocalConfig"), std::nullopt);
    EXPECT_FALSE(bridge.registerMessageMethod(standIn));
    EXPECT_TRUE(logs.contains("aa.b.c.a.vibrateShort()V failed: no Java VM")) << logs.text();
}

}  // namespace
}  // namespace engine
