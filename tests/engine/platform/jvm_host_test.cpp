/*
 * Checks that starting the Java VM again hands back the running host, and that a second thread can
 * call into it. Both tests use the host from testJvm().
 */
#include "engine/platform/jvm_host.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/base/log.h"
#include "engine/platform/native_bridge.h"
#include "tests/engine/platform/test_jvm.h"

namespace engine {
namespace {

using namespace std::string_literals;

TEST(JvmHost, StartingAgainGivesTheRunningVmAndSaysWhenAClassPathIsNotLoaded) {
    JvmHost& running = test::testJvm();
    LogCapture logs;
    EXPECT_EQ(JvmHost::start(running.options()), &running);
    EXPECT_FALSE(logs.contains("class path"));

    // A different class path does not fail the start; the caller gets the running host, and only
    // the log tells that the jar is missing.
    EXPECT_EQ(JvmHost::start({"/elsewhere/other.jar", {}}), &running);
    EXPECT_TRUE(logs.contains("/elsewhere/other.jar is not loaded")) << logs.text();
}

TEST(JvmHost, AnotherThreadIsAttachedForItsCalls) {
    JvmHost& host = test::testJvm();
    std::optional<std::string> answer;
    JNIEnv* threadEnv = nullptr;
    std::thread worker([&] {
        NativeBridge bridge(host.envSource());
        threadEnv = host.currentEnv();
        answer = bridge.callStatic<std::string>(test::probe, "echo", {"from a worker"s});
    });
    // The worker writes both captured variables, so they may be read only after the join.
    worker.join();
    EXPECT_EQ(answer, "from a worker");
    EXPECT_NE(threadEnv, nullptr);
    EXPECT_NE(threadEnv, host.currentEnv()) << "each thread has its own env";
}

}  // namespace
}  // namespace engine
