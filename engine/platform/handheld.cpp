/*
 * Plays one full-strength rumble of half a second on SDL's first haptic device, which the first
 * call opens and later calls reuse.
 */
#include "engine/platform/handheld.h"

#include <SDL.h>

#include "engine/base/log.h"

namespace engine {
namespace {

constexpr Uint32 kDefaultMilliseconds = 500;

// Opened once and kept: closing a haptic device ends its vibration.
SDL_Haptic* handheldVibrator() {
    // The initialiser runs once and its null result is kept too, so a device absent at the first
    // call is not looked for again.
    static SDL_Haptic* const vibrator = []() -> SDL_Haptic* {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1) return nullptr;
        SDL_Haptic* haptic = SDL_HapticOpen(0);
        if (haptic != nullptr && SDL_HapticRumbleInit(haptic) != 0) {
            SDL_HapticClose(haptic);
            return nullptr;
        }
        return haptic;
    }();
    return vibrator;
}

}  // namespace

bool vibrateHandheld() {
    SDL_Haptic* vibrator = handheldVibrator();
    if (vibrator == nullptr) {
        log::info("vibrateHandheld: this device has no vibrator");
        return false;
    }
    return SDL_HapticRumblePlay(vibrator, 1.0f, kDefaultMilliseconds) == 0;
}

}  // namespace engine
