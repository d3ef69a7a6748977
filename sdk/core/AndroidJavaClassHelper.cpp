/*
 * Forwards static calls to one fixed Java class through a native bridge that is built on first
 * use. Each call takes the bridge from instance, which also attaches an observer that records the
 * method and its arguments in the trace. A failed call is logged and not thrown, and the typed
 * form then returns a default value. The bridge depends on the environment source, so changing the
 * source discards it.
 */
#include "sdk/core/AndroidJavaClassHelper.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "sdk/core/KxConstant.h"

std::unique_ptr<engine::NativeBridge> AndroidJavaClassHelper::Instance;
engine::JniEnvSource AndroidJavaClassHelper::envSource_;

namespace {

nlohmann::ordered_json traceArgs(const std::vector<engine::NativeArg>& args) {
    auto list = nlohmann::ordered_json::array();
    for (const engine::NativeArg& arg : args) {
        // The generic lambda handles whichever type the argument holds, so numbers stay numbers
        // and text stays text in the trace.
        std::visit([&list](const auto& value) { list.push_back(value); }, arg);
    }
    return list;
}

void traceCall(std::string_view method, const std::vector<engine::NativeArg>& args) {
    engine::trace::record(
        "native", {{"class", KxConstant::JniClassName}, {"method", method}, {"args", traceArgs(args)}});
}

}  // namespace

void AndroidJavaClassHelper::setEnvSource(engine::JniEnvSource envSource) {
    envSource_ = std::move(envSource);
    // Dropping the bridge makes the next call build one from the new source. A reference obtained
    // earlier from instance is dangling after this.
    Instance.reset();
}

void AndroidJavaClassHelper::reset() {
    Instance.reset();
    envSource_ = {};
}

engine::NativeBridge& AndroidJavaClassHelper::instance() {
    if (!Instance) {
        Instance = std::make_unique<engine::NativeBridge>(envSource_);
        // Attached before the bridge is handed out, so its first call is traced too.
        Instance->setCallObserver(traceCall);
    }
    return *Instance;
}

void AndroidJavaClassHelper::CallStatic(std::string_view methodName,
                                        const std::vector<engine::NativeArg>& args) {
    if (!instance().callStatic(KxConstant::JniClassName, methodName, args))
        engine::log::error("JNI Call Error");
}

template <engine::NativeResult T>
T AndroidJavaClassHelper::CallStatic(std::string_view methodName,
                                     const std::vector<engine::NativeArg>& args) {
    std::optional<T> result = instance().callStatic<T>(KxConstant::JniClassName, methodName, args);
    if (!result) {
        engine::log::error("JNI Call Error");
        // A failure gives 0, false or an empty string, which the caller cannot tell from a real
        // result of that value.
        return T{};
    }
    return *result;
}

// The template body is in this source file, so other files can link only against the result types
// instantiated here; a new type needs its own line.
template std::string AndroidJavaClassHelper::CallStatic<std::string>(std::string_view,
                                                                     const std::vector<engine::NativeArg>&);
template std::int32_t AndroidJavaClassHelper::CallStatic<std::int32_t>(std::string_view,
                                                                       const std::vector<engine::NativeArg>&);
template std::int64_t AndroidJavaClassHelper::CallStatic<std::int64_t>(std::string_view,
                                                                       const std::vector<engine::NativeArg>&);
template float AndroidJavaClassHelper::CallStatic<float>(std::string_view,
                                                         const std::vector<engine::NativeArg>&);
template double AndroidJavaClassHelper::CallStatic<double>(std::string_view,
                                                           const std::vector<engine::NativeArg>&);
template bool AndroidJavaClassHelper::CallStatic<bool>(std::string_view,
                                                       const std::vector<engine::NativeArg>&);
