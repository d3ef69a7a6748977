// The phone build's entry point, called by SDL's activity (SDL_main). Built only by the NDK build
// (android/app/jni/CMakeLists.txt); the desktop executable is main.cpp.
#include <SDL.h>
#include <SDL_system.h>

#include <filesystem>

#include "engine/app/runtime.h"
#include "engine/base/log.h"
#include "engine/platform/asset_unpack.h"
#include "game/boot/GameBoot.h"
#include "sdk/core/KxSdk.h"

int main(int, char**) {
    // The app's private storage holds the player's data and the assets copied out of the APK.
    const std::filesystem::path storage = SDL_AndroidGetInternalStoragePath();
    std::string error;
    if (!engine::unpackAssets("", storage / "assets", error)) {
        engine::log::error(error);
        return 3;
    }
    engine::RunOptions options;
    options.platform = "android";
    options.dataDir = (storage / "data").string();
    auto runtime = engine::Runtime::create(options, error);
    if (!runtime) {
        engine::log::error(error);
        return 2;
    }
    // The native SDK lives in the app's own VM: SDL's glue hands out its JNIEnv for each thread.
    if (!KxSdk::bindJavaVm(runtime->scene(), [] { return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv()); }))
        engine::log::error("the native SDK cannot be reached through SDL's JNI environment");
    if (!game::bootGame(*runtime, storage / "assets", storage / "assets")) return 3;
    return runtime->run();
}
