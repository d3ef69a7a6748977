#pragma once
// The plain value behind a tween handle: what it drives, how it plays and where it is in time.
// Only the tween engine's own files include this.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/anim/ease.h"
#include "engine/anim/tween_options.h"
#include "engine/base/math.h"
#include "engine/scene/handles.h"

namespace engine {

// Frame deltas are floats summed over many frames: a loop counts as ended within this of its
// duration, so a 1 s tween at 60 frames per second ends on frame 60, not 61.
inline constexpr float kTimeTolerance = 1e-5f;

enum class TweenKind : uint8_t {
    Position,       // world position
    LocalPosition,  // local position
    LocalAxis,      // one coordinate of the local position
    LocalEuler,     // local rotation given as Euler angles
    WorldEuler,     // world rotation given as Euler angles
    LookAt,         // world rotation toward a world point
    Scale,          // local scale
    Float,          // any float through a getter and a setter
    Shake,          // local position shaken around its start
    Sequence,
};

// One entry of a sequence's timeline.
struct SequenceStep {
    enum class Kind : uint8_t { Tween, Callback, Interval };
    enum class Pass : uint8_t { Pending, Running, Finished };  // progress within the current loop
    Kind kind = Kind::Interval;
    Pass pass = Pass::Pending;
    float start = 0;
    float duration = 0;
    uint32_t child = 0;  // pool index of the nested tween
    std::function<void()> callback;
};

// Fields an update reads come first, so that advancing a tween touches few cache lines.
struct TweenEntry {
    // --- identity and life ------------------------------------------------------------------
    uint32_t generation = 0;
    bool live = false;       // the slot holds a tween
    bool done = false;       // completed, killed or dropped: no update or callback runs any more
    bool started = false;    // start values have been read
    bool nested = false;     // owned by a sequence, which plays it
    bool linked = false;     // has a target node; dropped once that node is freed
    bool scheduled = false;  // moved from the pending list into its update list
    bool atLoopEnd = false;  // the last update ended exactly on the end of a loop that is not the last

    // --- playing ------------------------------------------------------------------------------
    TweenKind kind = TweenKind::Float;
    RotateMode rotateMode = RotateMode::Shortest;
    uint8_t axis = 0;  // LocalAxis, beyond-360 turns: 0 = x, 1 = y, 2 = z (3 = several, for turns)
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    UpdateMode updateMode = UpdateMode::Frame;
    int loops = 1;  // -1: for ever
    int completedLoops = 0;
    float duration = 0;
    float loopTime = 0;  // time into the current loop

    // --- what it drives ---------------------------------------------------------------------
    Node* node = nullptr;  // valid while target is not expired (single-threaded engine)
    NodeRef target;
    Vec3 from{0};
    Vec3 to{0};  // end value; for a shake, its strength per axis
    // Shortest turns: start and end, on one hemisphere. Beyond-360 turns about one axis: the
    // fixed factors before and after the turning one.
    Quat qFrom{1, 0, 0, 0};
    Quat qTo{1, 0, 0, 0};
    float arc = 0;        // angle between qFrom and qTo in quaternion space, radians
    float arcInvSin = 0;  // 1 / sin(arc); 0 when the two are too close for the spherical formula

    std::function<void()> onUpdate;

    // --- shake --------------------------------------------------------------------------------
    int vibrato = 10;
    int shakeSwing = -1;  // the swing whose waypoints are cached below
    Vec3 shakeFirst{0};   // direction of the first swing
    Vec3 swingFrom{0};
    Vec3 swingTo{0};
    float randomness = 90;
    uint64_t seed = 0;
    bool snapping = false;
    bool fadeOut = true;

    std::function<float()> getter;
    std::function<void(float)> setter;
    std::function<void()> onLoop;
    std::function<void()> onComplete;

    // --- sequence -----------------------------------------------------------------------------
    std::vector<SequenceStep> steps;
    float lastStepStart = 0;  // where a joined step starts

    bool forwardInLoop() const { return loopType == LoopType::Restart || completedLoops % 2 == 0; }
    bool targetFreed() const { return linked && !target; }
};

}  // namespace engine
