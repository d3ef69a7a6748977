#pragma once
// Calls into native code: static Java methods by class and method name with typed arguments, over
// JNI. The argument types give the JNI signature, so `callStatic("aa.b.c.a", "eventLevel", {3,
// "start"})` reaches `static void eventLevel(int, String)`. Every failure (class or
// method missing, exception thrown in Java) is cleared, logged and reported to the caller; the game
// carries on. Main thread only.
#include <jni.h>

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/platform/jvm_host.h"
#include "engine/platform/native_messages.h"

namespace engine {

// String, int, long, float, double, boolean on the Java side.
using NativeArg = std::variant<std::string, std::int32_t, std::int64_t, float, double, bool>;

template <typename T>
concept NativeResult =
    std::same_as<T, std::string> || std::same_as<T, std::int32_t> || std::same_as<T, std::int64_t> ||
    std::same_as<T, float> || std::same_as<T, double> || std::same_as<T, bool>;

class NativeBridge {
public:
    using CallObserver = std::function<void(std::string_view method, const std::vector<NativeArg>& args)>;

    explicit NativeBridge(JniEnvSource envSource);
    ~NativeBridge();
    NativeBridge(const NativeBridge&) = delete;
    NativeBridge& operator=(const NativeBridge&) = delete;

    // A method returning void; false when the call failed.
    bool callStatic(std::string_view className, std::string_view method,
                    const std::vector<NativeArg>& args = {});
    // A method returning T; nothing when the call failed. A null Java string reads as "".
    template <NativeResult T>
    std::optional<T> callStatic(std::string_view className, std::string_view method,
                                const std::vector<NativeArg>& args = {});

    // Sees every call before it is made (the trace writes one record per call).
    void setCallObserver(CallObserver observer) { observer_ = std::move(observer); }

    // Binds `static native void <method>(String node, String method, String text)` of the class to
    // the process's message queue, so Java code on any thread can post messages.
    bool registerMessageMethod(std::string_view className, std::string_view method = "sendMessage");
    // Delivers the queued messages on the calling (main) thread; the loop runs it between frames.
    void drainMessages(const NativeMessageQueue::Handler& deliver);

private:
    struct Target {
        JNIEnv* env;
        jclass cls;
        jmethodID method;
    };

    template <typename T>
    std::optional<T> invoke(std::string_view className, std::string_view method,
                            const std::vector<NativeArg>& args);
    std::optional<Target> resolve(std::string_view className, std::string_view method,
                                  const std::string& signature);
    jclass findClass(JNIEnv* env, std::string_view className);

    JniEnvSource envSource_;
    CallObserver observer_;
    std::map<std::string, jclass, std::less<>> classes_;
    std::map<std::string, jmethodID, std::less<>> methods_;
};

}  // namespace engine
