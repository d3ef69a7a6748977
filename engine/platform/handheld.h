#pragma once
// The device's own vibrator, as the engine offers it to every game: one short default
// vibration. On a phone SDL reaches the vibrator as its first haptic device (the manifest must
// carry the vibration permission); a machine without one does nothing.
namespace engine {

// Returns whether a vibration was started.
bool vibrateHandheld();

}  // namespace engine
