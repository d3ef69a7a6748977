#pragma once
// The device vibrator, reached through the engine's Android activity (SDL's): its context's
// "vibrator" system service vibrates for the given time. A failure is logged as "JNI Call Error".
#include <cstdint>

struct KxAndroidVibrator {
    static void vibrate(std::int64_t milliseconds);
};
