/*
 * Loads the Java VM library at run time, creates the process's one VM from fixed options plus the
 * caller's, and gives threads their JNIEnv. Creation runs inside the first call of start, and its
 * result, VM or failure, is what later calls see. From then on currentEnv asks the VM for the
 * calling thread's env; a thread the VM does not know is attached, and a thread-local object
 * detaches it when it ends.
 */
#include "engine/platform/jvm_host.h"

#include <dlfcn.h>

#include <optional>

#include "engine/base/log.h"

namespace engine {
namespace {

constexpr jint jniVersion = JNI_VERSION_1_8;

using CreateJavaVm = jint (*)(JavaVM**, void**, void*);

CreateJavaVm loadCreateJavaVm() {
    // The handle is not closed: the returned function pointer and the running VM both live in this
    // library.
    void* library = dlopen(ALTRIX_JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
    if (!library) {
        log::error(std::string("Java VM library cannot be loaded: ") + dlerror());
        return nullptr;
    }
    auto* create = reinterpret_cast<CreateJavaVm>(dlsym(library, "JNI_CreateJavaVM"));
    if (!create)
        log::error(std::string("Java VM library ") + ALTRIX_JVM_LIBRARY + " has no JNI_CreateJavaVM");
    return create;
}

std::optional<JvmHost> createVm(const JvmOptions& options) {
    const CreateJavaVm createJavaVm = loadCreateJavaVm();
    if (!createJavaVm) return std::nullopt;
    // -Xrs keeps the VM away from the process's signals (SIGINT, SIGTERM, SIGQUIT belong to the
    // game). A stand-in host needs little heap; the serial collector keeps its threads and memory few.
    std::vector<std::string> texts{"-Xrs", "-Xmx64m", "-XX:+UseSerialGC"};
    texts.push_back("-Djava.class.path=" + options.classPath);
    texts.insert(texts.end(), options.extraOptions.begin(), options.extraOptions.end());
    std::vector<JavaVMOption> vmOptions;
    // JavaVMOption keeps a bare pointer, so `texts` must be complete before this loop: a later
    // push_back could move the strings and leave the earlier pointers dangling.
    for (std::string& text : texts) vmOptions.push_back(JavaVMOption{text.data(), nullptr});

    JavaVMInitArgs args{};
    args.version = jniVersion;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the VM does not recognise makes creation fail instead of being skipped, so a
    // mistyped extra option means no VM.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint result = createJavaVm(&vm, reinterpret_cast<void**>(&env), &args);
    if (result != JNI_OK) {
        log::error("Java VM could not be created (JNI error " + std::to_string(result) + ")");
        return std::nullopt;
    }
    log::info("Java VM started, class path " + options.classPath);
    return JvmHost(vm, options);
}

// Detaches a thread that the host attached when the thread ends, as the VM requires.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm != nullptr) vm->DetachCurrentThread();
    }
};

}  // namespace

JvmHost* JvmHost::start(const JvmOptions& options) {
    static std::optional<JvmHost> host = createVm(options);
    if (host && host->options_.classPath != options.classPath) {
        log::error("Java VM already runs with class path " + host->options_.classPath + "; " +
                   options.classPath + " is not loaded");
    }
    return host ? &*host : nullptr;
}

JNIEnv* JvmHost::currentEnv() const {
    JNIEnv* env = nullptr;
    const jint state = vm_->GetEnv(reinterpret_cast<void**>(&env), jniVersion);
    if (state == JNI_OK) return env;
    // Attaching helps a detached thread only; another state, such as an unsupported JNI version,
    // ends here.
    if (state != JNI_EDETACHED) return nullptr;
    if (vm_->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        log::error("thread could not be attached to the Java VM");
        return nullptr;
    }
    // Reached only after this function attached the thread, so a thread the VM already knew, such
    // as the one that created it, is not detached from here.
    thread_local ThreadAttachment attachment;
    attachment.vm = vm_;
    return env;
}

JniEnvSource JvmHost::envSource() const {
    // The source captures `this`, so the host must outlive every copy of it.
    return [this] { return currentEnv(); };
}

}  // namespace engine
