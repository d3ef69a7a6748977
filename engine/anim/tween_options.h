#pragma once
// Options that shape how a tween plays.
namespace engine {

enum class LoopType {
    Restart,  // each loop replays from the start value
    Yoyo,     // odd loops play backwards
};

enum class UpdateMode {
    Frame,    // advanced once per frame by the scaled frame delta, after the routines
    Physics,  // advanced once per fixed physics step, after the physics-step hooks
};

enum class RotateMode {
    Shortest,   // quaternion interpolation: the short way to the end orientation
    Beyond360,  // the Euler angles themselves are interpolated, so 0 -> 360 is one full turn
};

}  // namespace engine
