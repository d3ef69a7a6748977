#pragma once
// Text and local references across the JNI boundary. Java strings are UTF-16; the engine's are UTF-8. The JNI
// "UTF" functions use modified UTF-8, which differs for characters beyond the BMP (emoji) and for NUL, so
// text is converted through UTF-16 explicitly.
#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

namespace engine::jni {

// A new local reference to a Java string holding `text`; invalid UTF-8 sequences become U+FFFD.
// Null when the JVM could not allocate it (an exception is then pending).
jstring newString(JNIEnv* env, std::string_view text);

// The UTF-8 text of a Java string; a null reference reads as empty.
std::string toUtf8(JNIEnv* env, jstring text);

// Clears a pending Java exception and returns its description ("java.lang.Foo: message"), or
// nothing when no exception is pending.
std::optional<std::string> takeException(JNIEnv* env);

// Frees every local reference made while it lives. Native code called from the main thread never
// returns to Java, so nothing else would free them.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, jint capacity) : env_(env), pushed_(env->PushLocalFrame(capacity) == 0) {}
    ~LocalFrame() {
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool pushed() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_;
};

}  // namespace engine::jni
