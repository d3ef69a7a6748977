// Messages from Java threads reach the main thread through the queue, between frames.
#include "engine/platform/native_messages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/base/log.h"
#include "engine/platform/native_bridge.h"
#include "tests/engine/platform/test_jvm.h"

namespace engine {
namespace {

using namespace std::string_literals;
using nlohmann::json;
using test::probe;
using test::standIn;

// Each test builds its own bridge over the one Java VM of the process. Messages come in from Java
// threads but are handed out only by drainMessages, so tests first trigger Java code and then
// collect with drain or awaitMessages.
class NativeMessages : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test waits for messages
        // that could not arrive. The drain that follows discards whatever is already queued, so
        // counts start from zero.
        ASSERT_TRUE(bridge.registerMessageMethod(standIn)) << logs.text();
        drain();
    }

    // Copies each message out so that it can be examined after the callback has returned, and
    // checks that the callback runs on the draining thread rather than on the Java thread that
    // posted.
    std::vector<NativeMessage> drain() {
        std::vector<NativeMessage> messages;
        bridge.drainMessages([&](const NativeMessage& message) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            messages.push_back(message);
        });
        return messages;
    }

    // Drains, as the loop does between frames, until a message arrives or a generous deadline passes.
    std::vector<NativeMessage> awaitMessages() {
        // A steady clock keeps the deadline right even if the system time is changed meanwhile.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            std::vector<NativeMessage> messages = drain();
            // The deadline is looked at only after a drain, so the queue is read at least once. On
            // timeout the result is empty, which is why callers must check the size before
            // indexing.
            if (!messages.empty() || std::chrono::steady_clock::now() > deadline) return messages;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Declared before the bridge, so it is already capturing while the bridge is constructed and
    // still there when the bridge is destroyed.
    LogCapture logs;
    NativeBridge bridge{test::testJvm().envSource()};
    const std::thread::id mainThread = std::this_thread::get_id();
};

// One setting of the Java property and the answer it must produce. An empty code clears the
// property, so that case checks the answer given without any setting.
struct VideoOutcome {
    const char* name;
    std::string code;
    json expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// VideoOutcome. Failures then print the case's name.
void PrintTo(const VideoOutcome& outcome, std::ostream* out) {
    *out << outcome.name;
}

// WithParamInterface is added separately because the base fixture already derives from
// testing::Test; TestWithParam would bring in a second one.
class RewardVideo : public NativeMessages, public ::testing::WithParamInterface<VideoOutcome> {
protected:
    // The property belongs to the VM and outlives this fixture, so it would change later tests.
    // TearDown also runs when an assertion has ended the body early.
    void TearDown() override { test::setJavaProperty(bridge, "altrix.video.code", ""); }
};

TEST_P(RewardVideo, AnswersOnceThroughTheMessageFromAJavaThread) {
    test::setJavaProperty(bridge, "altrix.video.code", GetParam().code);
    ASSERT_TRUE(bridge.callStatic(standIn, "showVideo"));
    EXPECT_TRUE(drain().empty()) << "the answer comes later, not inside the call";

    const std::vector<NativeMessage> messages = awaitMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].node, "KxUtils");
    EXPECT_EQ(messages[0].method, "rewardVideoAdCallBack");
    // Compared as parsed JSON, so key order and spacing in the Java text do not matter.
    EXPECT_EQ(json::parse(messages[0].text), GetParam().expected);

    // Gives a wrongly repeated answer time to arrive; draining at once would miss it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(drain().empty()) << "one video, one answer";
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardVideo,
    ::testing::Values(VideoOutcome{"Rewarded", "", json{{"code", 1}, {"msg", "激励视频播放完成"}}},
                      VideoOutcome{"Failed", "0", json{{"code", 0}, {"msg", "激励视频播放失败"}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(NativeMessages, ManyJavaThreadsPostingAtOnceLoseNothingAndKeepEachThreadsOrder) {
    constexpr int threads = 8;
    constexpr int perThread = 500;
    // A single drain follows without waiting, so the test relies on postFromThreads returning only
    // after its threads have posted everything.
    ASSERT_TRUE(
        bridge.callStatic(probe, "postFromThreads", {std::int32_t{threads}, std::int32_t{perThread}}));

    std::map<std::string, int> nextIndex;
    std::size_t count = 0;
    for (const NativeMessage& message : drain()) {
        EXPECT_EQ(message.method, "m");
        // Each thread posts under a node name of its own with a running number as text. A new node
        // starts at 0 in the map, so the texts must read 0, 1, 2 and so on; a lost, doubled or
        // swapped message breaks the sequence. Messages of different threads may interleave
        // freely.
        EXPECT_EQ(message.text, std::to_string(nextIndex[message.node]++)) << message.node;
        ++count;
    }
    // 8 threads times 500 messages make 4000. The sequence check alone would not notice messages
    // missing from a thread's end.
    EXPECT_EQ(count, std::size_t{threads * perThread});
    EXPECT_EQ(nextIndex.size(), std::size_t{threads});
}

TEST_F(NativeMessages, MessagePostedWhileDrainingWaitsForTheNextDrain) {
    bridge.callStatic(standIn, "sendMessage", {"KxUtils"s, "KyxEventAd"s, "first"s});
    std::vector<std::string> delivered;
    // Each delivery posts one more message. A drain that ran until the queue was empty would
    // therefore never finish; it has to stop at what was queued when it began.
    bridge.drainMessages([&](const NativeMessage& message) {
        delivered.push_back(message.text);
        // A handler that makes native code answer at once must neither deadlock nor loop.
        bridge.callStatic(standIn, "sendMessage", {"KxUtils"s, "KyxEventAdWithObj"s, "second"s});
    });
    EXPECT_EQ(delivered, std::vector<std::string>{"first"});

    // The handler ran once, so exactly one message is left, and this drain's callback posts
    // nothing further.
    const std::vector<NativeMessage> next = drain();
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].method, "KyxEventAdWithObj");
    EXPECT_EQ(next[0].text, "second");
}

TEST_F(NativeMessages, TextKeepsEveryCharacterAndNullReadsAsEmpty) {
    // The emoji lies outside the 16-bit range: Java holds it as a surrogate pair, and JNI's
    // modified UTF-8 writes that as six bytes where standard UTF-8 has four. A conversion that
    // passes the JNI bytes through would fail here.
    bridge.callStatic(standIn, "sendMessage", {"KxUtils"s, "rewardVideoAdCallBack"s, R"({"msg":"奖励 🎁"})"s});
    bridge.callStatic(probe, "postNulls");
    const std::vector<NativeMessage> messages = drain();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, R"({"msg":"奖励 🎁"})");
    EXPECT_EQ(messages[1].node, "");
    EXPECT_EQ(messages[1].method, "");
    EXPECT_EQ(messages[1].text, "");
}

// SetUp has already bound standIn, so the last call is a second binding. It also shows that the
// failed attempt on the probe class leaves the bridge usable.
TEST_F(NativeMessages, ClassWithoutTheNativeMethodIsNotBound) {
    EXPECT_FALSE(bridge.registerMessageMethod(probe));
    EXPECT_TRUE(logs.contains("platformtest.Probe.sendMessage")) << logs.text();
    EXPECT_TRUE(bridge.registerMessageMethod(standIn)) << "binding again is harmless";
}

}  // namespace
}  // namespace engine
