/*
 * Turns a class name, a method name and typed arguments into a static Java call, and its result
 * back into a C++ value. A call passes through invoke: the argument types give the signature,
 * resolve finds env, class and method ID, the arguments become JNI values inside a local frame,
 * and a pending exception is taken before the result is read. Classes and method IDs are cached
 * after their first successful lookup. In the other direction, Java calls postMessage once
 * registerMessageMethod has bound it; the message waits in the process's queue until drainMessages
 * delivers it.
 */
#include "engine/platform/native_bridge.h"

#include <algorithm>
#include <new>
#include <type_traits>

#include "engine/base/log.h"
#include "engine/platform/jni_text.h"

namespace engine {
namespace {

// The result type of a method returning void.
struct NoResult {};

// JNI type descriptor of T. The comparisons are exact, so a reference or const type would match no
// branch; signatureOf decays the type first for that reason.
template <typename T>
constexpr std::string_view javaType() {
    if constexpr (std::is_same_v<T, NoResult>) return "V";
    if constexpr (std::is_same_v<T, std::string>) return "Ljava/lang/String;";
    if constexpr (std::is_same_v<T, std::int32_t>) return "I";
    if constexpr (std::is_same_v<T, std::int64_t>) return "J";
    if constexpr (std::is_same_v<T, float>) return "F";
    if constexpr (std::is_same_v<T, double>) return "D";
    if constexpr (std::is_same_v<T, bool>) return "Z";
}

// The alternative each argument holds decides its descriptor: an int32 3 and the string "start"
// with NoResult give "(ILjava/lang/String;)V". Nothing is widened, so an int32 passed for a Java
// long looks for an int overload and fails if there is none.
template <typename Result>
std::string signatureOf(const std::vector<NativeArg>& args) {
    std::string signature = "(";
    for (const NativeArg& arg : args) {
        signature +=
            std::visit([](const auto& value) { return javaType<std::decay_t<decltype(value)>>(); }, arg);
    }
    signature += ')';
    signature += javaType<Result>();
    return signature;
}

// JNI values of the arguments; false when a string could not be made (an exception is pending).
bool toJavaValues(JNIEnv* env, const std::vector<NativeArg>& args, std::vector<jvalue>& values) {
    for (const NativeArg& arg : args) {
        jvalue value{};
        if (const auto* text = std::get_if<std::string>(&arg)) {
            // The new string is a local reference that the caller's LocalFrame frees, also when a
            // later argument fails.
            value.l = jni::newString(env, *text);
            if (value.l == nullptr) return false;
        } else if (const auto* number = std::get_if<std::int32_t>(&arg)) {
            value.i = *number;
        } else if (const auto* wide = std::get_if<std::int64_t>(&arg)) {
            value.j = *wide;
        } else if (const auto* single = std::get_if<float>(&arg)) {
            value.f = *single;
        } else if (const auto* real = std::get_if<double>(&arg)) {
            value.d = *real;
        } else {
            // bool is the one alternative left here. A type added to NativeArg needs its own
            // branch above, since std::get<bool> throws for it.
            value.z = std::get<bool>(arg) ? JNI_TRUE : JNI_FALSE;
        }
        values.push_back(value);
    }
    return true;
}

// The raw JNI call; its result means nothing while an exception is pending.
template <typename T>
auto callJava(JNIEnv* env, jclass cls, jmethodID method, const jvalue* values) {
    if constexpr (std::is_same_v<T, NoResult>) {
        env->CallStaticVoidMethodA(cls, method, values);
        return NoResult{};
    } else if constexpr (std::is_same_v<T, std::string>) {
        // A local reference: it must be converted before the caller's frame is popped.
        return static_cast<jstring>(env->CallStaticObjectMethodA(cls, method, values));
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return env->CallStaticIntMethodA(cls, method, values);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return env->CallStaticLongMethodA(cls, method, values);
    } else if constexpr (std::is_same_v<T, float>) {
        return env->CallStaticFloatMethodA(cls, method, values);
    } else if constexpr (std::is_same_v<T, double>) {
        return env->CallStaticDoubleMethodA(cls, method, values);
    } else {
        return env->CallStaticBooleanMethodA(cls, method, values);
    }
}

// Gives, for example, "aa.b.c.a.eventLevel(ILjava/lang/String;)V". Besides naming the call in the
// log, this is the key of methods_, where the signature keeps overloads apart.
std::string callName(std::string_view className, std::string_view method, std::string_view signature) {
    return std::string(className) + "." + std::string(method) + std::string(signature);
}

void logFailure(std::string_view call, std::string_view reason) {
    log::error("native call " + std::string(call) + " failed: " + std::string(reason));
}

// Java calls this through the registered native method, on whichever thread it runs.
void JNICALL postMessage(JNIEnv* env, jclass, jstring node, jstring method, jstring text) {
    try {
        // The jstrings are valid only during this call, so the queue gets UTF-8 copies. The
        // conversion happens before post takes the lock, and a null string is queued as empty
        // text.
        NativeMessageQueue::process().post(
            {jni::toUtf8(env, node), jni::toUtf8(env, method), jni::toUtf8(env, text)});
    } catch (const std::bad_alloc&) {
        // A C++ exception must not cross into the VM; the Java sender sees the failure instead.
        jclass error = env->FindClass("java/lang/OutOfMemoryError");
        // ThrowNew only marks the exception as pending; Java sees it once this function returns.
        // If FindClass failed, it has left an exception of its own.
        if (error != nullptr) env->ThrowNew(error, "native message could not be queued");
    }
}

}  // namespace

NativeBridge::NativeBridge(JniEnvSource envSource) : envSource_(std::move(envSource)) {}

NativeBridge::~NativeBridge() {
    // The cached classes are global references, which the VM keeps until they are deleted. The env
    // source is called once more here, so whatever it captures must still be alive.
    JNIEnv* env = envSource_ ? envSource_() : nullptr;
    if (env == nullptr) return;
    for (const auto& [name, cls] : classes_) env->DeleteGlobalRef(cls);
}

bool NativeBridge::callStatic(std::string_view className, std::string_view method,
                              const std::vector<NativeArg>& args) {
    // NoResult lets void methods share invoke: an optional holding the empty struct means success.
    return invoke<NoResult>(className, method, args).has_value();
}

// Defined here and not in the header, so other files can link only the result types instantiated
// at the end of this one.
template <NativeResult T>
std::optional<T> NativeBridge::callStatic(std::string_view className, std::string_view method,
                                          const std::vector<NativeArg>& args) {
    return invoke<T>(className, method, args);
}

// Common path of both callStatic forms. The first step that fails ends it with nothing returned;
// resolve logs its own failures, so a missing target adds no second message.
template <typename T>
std::optional<T> NativeBridge::invoke(std::string_view className, std::string_view method,
                                      const std::vector<NativeArg>& args) {
    // Runs before the lookup, so the observer also sees calls that then fail, even for want of a
    // VM.
    if (observer_) observer_(method, args);
    const std::string signature = signatureOf<T>(args);
    const std::optional<Target> target = resolve(className, method, signature);
    if (!target) return std::nullopt;
    JNIEnv* env = target->env;
    const std::string call = callName(className, method, signature);

    // Room for one reference per argument and four more for a returned string and other references
    // made before the frame is popped: two arguments ask for 6.
    const jni::LocalFrame frame(env, static_cast<jint>(args.size()) + 4);
    std::vector<jvalue> values;
    if (!frame.pushed() || !toJavaValues(env, args, values)) {
        logFailure(call, jni::takeException(env).value_or("out of local references"));
        return std::nullopt;
    }
    auto raw = callJava<T>(env, target->cls, target->method, values.data());
    // Must come before `raw` is used: the value is meaningless if Java threw, and most JNI
    // functions may not be called while an exception is pending.
    if (const std::optional<std::string> thrown = jni::takeException(env)) {
        logFailure(call, *thrown);
        return std::nullopt;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        // The std::string is built before the destructor of `frame` runs, which invalidates `raw`.
        return jni::toUtf8(env, raw);
    } else if constexpr (std::is_same_v<T, bool>) {
        return raw == JNI_TRUE;
    } else {
        return static_cast<T>(raw);
    }
}

std::optional<NativeBridge::Target> NativeBridge::resolve(std::string_view className, std::string_view method,
                                                          const std::string& signature) {
    const std::string call = callName(className, method, signature);
    // Fetched anew for each call because a JNIEnv belongs to one thread, unlike the cached global
    // references and method IDs.
    JNIEnv* env = envSource_ ? envSource_() : nullptr;
    if (env == nullptr) {
        logFailure(call, "no Java VM");
        return std::nullopt;
    }
    jclass cls = findClass(env, className);
    if (cls == nullptr) return std::nullopt;

    if (const auto cached = methods_.find(call); cached != methods_.end())
        return Target{env, cls, cached->second};
    // The lookup needs NUL-terminated text, which a string_view does not promise, hence the copy.
    // A failed lookup is not cached, so the next call tries and logs again.
    jmethodID id = env->GetStaticMethodID(cls, std::string(method).c_str(), signature.c_str());
    if (id == nullptr) {
        logFailure(call, jni::takeException(env).value_or("no such method"));
        return std::nullopt;
    }
    methods_.emplace(call, id);
    return Target{env, cls, id};
}

jclass NativeBridge::findClass(JNIEnv* env, std::string_view className) {
    if (const auto cached = classes_.find(className); cached != classes_.end()) return cached->second;
    std::string path(className);
    // FindClass wants slashes: "aa.b.c.a" becomes "aa/b/c/a". The cache is keyed by the name as
    // the caller wrote it.
    std::replace(path.begin(), path.end(), '.', '/');
    jclass local = env->FindClass(path.c_str());
    if (local == nullptr) {
        log::error("native class " + std::string(className) +
                   " not found: " + jni::takeException(env).value_or("no class"));
        return nullptr;
    }
    // A local reference cannot be kept across calls. The global one also stops the class from
    // being unloaded, which would invalidate the IDs in methods_.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    // invoke pushes its frame only after the lookup, so no LocalFrame of this bridge would free
    // this reference.
    env->DeleteLocalRef(local);
    if (global == nullptr) {
        log::error("native class " + std::string(className) + " could not be kept: out of memory");
        return nullptr;
    }
    classes_.emplace(std::string(className), global);
    return global;
}

bool NativeBridge::registerMessageMethod(std::string_view className, std::string_view method) {
    const std::string signature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    JNIEnv* env = envSource_ ? envSource_() : nullptr;
    if (env == nullptr) {
        log::error("native message method " + callName(className, method, signature) +
                   " not bound: no Java VM");
        return false;
    }
    jclass cls = findClass(env, className);
    if (cls == nullptr) return false;
    std::string name(method);
    std::string types = signature;
    // Some versions of jni.h declare these fields as plain char*, so they point into mutable local
    // strings, which also supply the terminating NUL.
    const JNINativeMethod binding{name.data(), types.data(), reinterpret_cast<void*>(&postMessage)};
    // Fails unless the class declares a native method with exactly this name and signature. The
    // bound function uses no bridge state, so Java may still post after this bridge is destroyed.
    if (env->RegisterNatives(cls, &binding, 1) != JNI_OK) {
        log::error("native message method " + callName(className, method, signature) +
                   " not bound: " + jni::takeException(env).value_or("RegisterNatives failed"));
        return false;
    }
    return true;
}

// The queue belongs to the process, not to this bridge, so this delivers messages from every class
// bound to it.
void NativeBridge::drainMessages(const NativeMessageQueue::Handler& deliver) {
    NativeMessageQueue::process().drain(deliver);
}

// The result types a caller can ask for.
template std::optional<std::string> NativeBridge::callStatic<std::string>(std::string_view, std::string_view,
                                                                          const std::vector<NativeArg>&);
template std::optional<std::int32_t> NativeBridge::callStatic<std::int32_t>(std::string_view,
                                                                            std::string_view,
                                                                            const std::vector<NativeArg>&);
template std::optional<std::int64_t> NativeBridge::callStatic<std::int64_t>(std::string_view,
                                                                            std::string_view,
                                                                            const std::vector<NativeArg>&);
template std::optional<float> NativeBridge::callStatic<float>(std::string_view, std::string_view,
                                                              const std::vector<NativeArg>&);
template std::optional<double> NativeBridge::callStatic<double>(std::string_view, std::string_view,
                                                                const std::vector<NativeArg>&);
template std::optional<bool> NativeBridge::callStatic<bool>(std::string_view, std::string_view,
                                                            const std::vector<NativeArg>&);

}  // namespace engine
