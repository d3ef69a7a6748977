#pragma once
// The Routines service runs every routine of a scene. startRoutine runs a routine at once up to
// its first wait; after that the service resumes it once per frame, after the per-frame hooks
// (before the frame tweens when it is added first, as addAnimationServices does). A routine ends
// when its body returns, when its handle stops it, or when its owner stops running: disabled,
// deactivated or destroyed (the owner's run epoch moves on). A routine that throws is logged and
// ends; the others go on.
//
// An ended routine's frame is destroyed by the service, possibly after its owner has been freed:
// the destructors of a routine's locals must not reach into the owner.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/system.h"

namespace engine {

class Routines;

// Like tween handles, a routine handle does not outlive the scene that runs its routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    // Ends the routine without resuming it again. A routine may stop itself: it ends at its next
    // wait.
    void stop();
    // Started and not yet ended or stopped, its owner still running.
    bool isRunning() const;
    // For awaiting from another routine: done once the routine has ended.
    bool done() const { return !isRunning(); }

private:
    friend class Routines;
    RoutineHandle(Routines* owner, uint32_t index, uint32_t generation)
        : owner_(owner), index_(index), generation_(generation) {}
    Routines* owner_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

struct RoutineState {
    enum class Wait : uint8_t { None, Seconds, NextFrame, Condition };

    Scene* scene = nullptr;
    const bool* frameOpen = nullptr;  // the service's flag
    Routine body;
    Ref<Component> owner;
    Component* ownerPtr = nullptr;  // valid while owner is not expired
    unsigned epoch = 0;             // the owner's run epoch when the routine started
    uint32_t generation = 0;
    bool live = false;
    bool running = false;  // its code is on the stack
    bool stopRequested = false;

    Wait wait = Wait::None;
    double wakeAt = 0;
    int64_t suspendedFrame = 0;  // the frame the wait began in
    std::function<bool()> condition;
    std::coroutine_handle<> resumePoint;  // the innermost suspended frame
};

class Routines : public System {
public:
    Routines() = default;
    ~Routines() override;
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    RoutineHandle start(Component& owner, Routine routine);

    void input(Scene& scene) override;
    void afterUpdate(Scene& scene) override;
    void endFrame(Scene& scene) override;
    void shutdown(Scene& scene) override;

    // Routines started and not yet ended.
    size_t runningCount() const;

private:
    friend class RoutineHandle;
    RoutineState* find(uint32_t index, uint32_t generation) const;
    bool ownerStopped(const RoutineState& r) const;
    bool ready(RoutineState& r, const Scene& scene);
    // Runs the routine from where it waits; ends it when it returned, threw or was stopped.
    void resume(RoutineState& r, std::coroutine_handle<> from);
    void end(RoutineState& r);
    void endAll();

    std::vector<std::unique_ptr<RoutineState>> slots_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> order_;  // live routines in the order they started
    // From the frame's input point to its end. A wait that begins while the frame is not open
    // (between frames, in physics-step hooks) counts as begun in the previous frame, so it may
    // end in this frame's pass.
    bool frameOpen_ = false;
};

// Starts a routine owned by a component of the scene's Routines service. A component whose node
// is inactive cannot start one (logged; the handle is empty).
RoutineHandle startRoutine(Component& owner, Routine routine);

}  // namespace engine
