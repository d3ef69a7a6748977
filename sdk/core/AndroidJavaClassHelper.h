#pragma once
// Static calls into the native SDK class (KxConstant::JniClassName) by method name. The argument
// types give the Java signature: {std::int32_t{3}, "start"} reaches `eventLevel(int, String)`.
// Any failure (no VM, class or method missing, an exception in Java) is logged as "JNI Call
// Error" and the game carries on; a call with a result then returns the type's empty value.
// Every call is written to the trace (kind "native"). Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/native_bridge.h"

class AndroidJavaClassHelper {
public:
    static void CallStatic(std::string_view methodName, const std::vector<engine::NativeArg>& args = {});
    template <engine::NativeResult T>
    static T CallStatic(std::string_view methodName, const std::vector<engine::NativeArg>& args = {});

    // The VM the calls go to: on Android the SDK's start-up binds it before the first call.
    static void setEnvSource(engine::JniEnvSource envSource);
    static const engine::JniEnvSource& envSource() { return envSource_; }

    // The bridge to the native SDK class, created on the first call; it resolves the class object
    // on that call and keeps it for the process.
    static std::unique_ptr<engine::NativeBridge> Instance;

    // Forgets the bridge and the VM binding: native calls fail until a VM is bound again.
    static void reset();

private:
    static engine::NativeBridge& instance();
    static engine::JniEnvSource envSource_;
};
