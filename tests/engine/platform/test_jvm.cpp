#include "tests/engine/platform/test_jvm.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tools/native-sdk-standin/class_path.h"

namespace engine::test {

JvmHost& testJvm() {
    // -Xcheck:jni makes the VM report JNI misuse (a pending exception not cleared, a wrong
    // reference kind) instead of letting it pass.
    JvmHost* host = JvmHost::start({tools::nativeSdkStandInClassPath() + ":" + PROBE_JAR, {"-Xcheck:jni"}});
    if (host == nullptr) {
        std::fputs("the test Java VM could not be started\n", stderr);
        std::abort();
    }
    return *host;
}

std::vector<std::string> takeStandInCalls(NativeBridge& bridge) {
    std::vector<std::string> lines;
    std::istringstream text(bridge.callStatic<std::string>(standIn, "takeCalls").value_or(""));
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

void setJavaProperty(NativeBridge& bridge, const std::string& name, const std::string& value) {
    if (value.empty()) {
        bridge.callStatic<std::string>("java.lang.System", "clearProperty", {name});
    } else {
        bridge.callStatic<std::string>("java.lang.System", "setProperty", {name, value});
    }
}

}  // namespace engine::test
