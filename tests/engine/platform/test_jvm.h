#pragma once
// The one Java VM of a test process (a process can create only one), hosting the native SDK
// stand-in and the probe class of these tests.
#include <string>
#include <vector>

#include "engine/platform/jvm_host.h"
#include "engine/platform/native_bridge.h"

namespace engine::test {

inline constexpr const char* standIn = "aa.b.c.a";
inline constexpr const char* probe = "platformtest.Probe";

JvmHost& testJvm();

// The calls the stand-in recorded since the last take, one JSON array each.
std::vector<std::string> takeStandInCalls(NativeBridge& bridge);

// Sets (or, with an empty value, clears) a system property of the test VM.
void setJavaProperty(NativeBridge& bridge, const std::string& name, const std::string& value);

}  // namespace engine::test
