#pragma once
// Which platform the SDK runs on. The run's platform choice (editor, desktop or android) sets it
// once at start; the mini-game platforms are build-time constants, all off in this build.
#include <string>

#include "engine/platform/platform.h"

class PlatUtils {
public:
    static constexpr bool isWechat = false;
    static constexpr bool isOppoKyx = false;
    static constexpr bool isKwaiKyx = false;

    static bool isAndroid() { return platform_ == engine::Platform::Android; }
    // The editor (development mode) only: the desktop player is neither this nor Android.
    static bool isDebug() { return platform_ == engine::Platform::Editor; }

    // The distribution channel of the Android configuration ("channel").
    static std::string native_channel;

    // Sets the run's platform; KxSdk::install calls it before anything asks.
    static void setPlatform(engine::Platform platform) { platform_ = platform; }
    static engine::Platform platform() { return platform_; }

private:
    static engine::Platform platform_;
};
