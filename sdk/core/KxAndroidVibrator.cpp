/*
 * Makes the device vibrate by walking Java objects over JNI, from the activity class to its
 * context, to the system service and to the final call. KxAndroidVibrator::vibrate gets its JNIEnv
 * from the source bound in AndroidJavaClassHelper and runs the walk inside a local reference
 * frame. A failed step only returns false; the caller then collects any Java exception and logs
 * it.
 */
#include "sdk/core/KxAndroidVibrator.h"

#include <jni.h>

#include <string>

#include "engine/base/log.h"
#include "engine/platform/jni_text.h"
#include "sdk/core/AndroidJavaClassHelper.h"

namespace {

// Context context = SDLActivity.getContext();
// ((Vibrator) context.getSystemService("vibrator")).vibrate(milliseconds);
bool vibrateThroughActivity(JNIEnv* env, std::int64_t milliseconds) {
    // Each step returns as soon as it fails, because most JNI calls are not allowed while an
    // exception is pending. The exception stays pending for the caller to take.
    jclass activity = env->FindClass("org/libsdl/app/SDLActivity");
    if (activity == nullptr) return false;
    jmethodID getContext = env->GetStaticMethodID(activity, "getContext", "()Landroid/content/Context;");
    if (getContext == nullptr) return false;
    jobject context = env->CallStaticObjectMethod(activity, getContext);
    if (env->ExceptionCheck() || context == nullptr) return false;
    jmethodID getSystemService = env->GetMethodID(env->GetObjectClass(context), "getSystemService",
                                                  "(Ljava/lang/String;)Ljava/lang/Object;");
    if (getSystemService == nullptr) return false;
    jstring name = engine::jni::newString(env, "vibrator");
    if (name == nullptr) return false;
    jobject vibrator = env->CallObjectMethod(context, getSystemService, name);
    if (env->ExceptionCheck() || vibrator == nullptr) return false;
    // "(J)V" selects the overload that takes a Java long, which is why the argument is passed as a
    // jlong.
    jmethodID vibrate = env->GetMethodID(env->GetObjectClass(vibrator), "vibrate", "(J)V");
    if (vibrate == nullptr) return false;
    env->CallVoidMethod(vibrator, vibrate, static_cast<jlong>(milliseconds));
    return !env->ExceptionCheck();
}

}  // namespace

void KxAndroidVibrator::vibrate(std::int64_t milliseconds) {
    const engine::JniEnvSource& source = AndroidJavaClassHelper::envSource();
    JNIEnv* env = source ? source() : nullptr;
    if (env == nullptr) {
        engine::log::error("JNI Call Error");
        return;
    }
    // The walk creates six local references: the activity class, the context, its class, the name,
    // the vibrator and its class.
    const engine::jni::LocalFrame frame(env, 8);
    if (!frame.pushed() || !vibrateThroughActivity(env, milliseconds)) {
        // A Java method that merely returns null leaves no exception, so the fallback text stands
        // in for a reason.
        const std::string reason = engine::jni::takeException(env).value_or("no vibrator");
        engine::log::error("vibration through the engine's activity failed: " + reason);
        engine::log::error("JNI Call Error");
    }
}
