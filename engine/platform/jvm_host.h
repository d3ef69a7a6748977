#pragma once
// The Java VM the native bridge talks to. On a phone the VM belongs to the app and SDL's Android
// glue hands out its JNIEnv; on the desktop the process starts its own VM hosting the stand-in of
// the native SDK class. The bridge only ever sees a JniEnvSource, so both paths run the same code.
#include <jni.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The JNIEnv of the calling thread, or null when no VM is reachable.
using JniEnvSource = std::function<JNIEnv*()>;

struct JvmOptions {
    std::string classPath;
    // More VM options ("-Dname=value", "-Xcheck:jni", ...), after the host's own.
    std::vector<std::string> extraOptions;
};

class JvmHost {
public:
    // The process's VM, created by the first call with these options. A process can create only one
    // VM, ever: later calls get the running one (a different class path is logged as an error) and
    // a failed creation is not retried. Null when the VM could not be created.
    static JvmHost* start(const JvmOptions& options);

    // The env of the calling thread, attaching the thread to the VM (as a daemon) the first time.
    JNIEnv* currentEnv() const;
    JniEnvSource envSource() const;
    const JvmOptions& options() const { return options_; }

    // Wraps a VM that already runs. The VM is never destroyed: it could not be created again, and
    // destroying it would wait for every Java thread.
    JvmHost(JavaVM* vm, JvmOptions options) : vm_(vm), options_(std::move(options)) {}

private:
    JavaVM* vm_;
    JvmOptions options_;
};

}  // namespace engine
