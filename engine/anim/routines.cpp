/*
 * Keeps suspended coroutines in reusable slots and resumes each one when its wait is over. An
 * awaiter suspends through the routine_detail functions, which write the wait, its frame and the
 * handle to continue into the RoutineState. The pass in afterUpdate reads that state back through
 * ready, and resume then runs the coroutine to its next wait or its end. Ending only marks a slot
 * dead and makes its handles stale; the index goes back to free_ later, when order_ is compacted
 * or cleared.
 */
#include "engine/anim/routines.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// Game time can gather rounding from summed float deltas; a wait ends within this of its time.
constexpr double kWaitTolerance = 1e-5;

// Reads ownerPtr, which end clears, so a message has to be built before the routine is ended.
std::string describe(const RoutineState& r) {
    const Component* c = r.ownerPtr;
    std::string who = c->typeName().empty() ? std::string("component") : c->typeName();
    return who + " on \"" + c->node().name() + "\"";
}

std::string messageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// The handle stored is the frame that awaited, which may be a nested child, so resuming continues
// there and not in the outer body. With frameCount 10, a wait begun in an open frame records 10
// and is not ready before frame 11; one begun while closed records 9 and may be ready in a pass
// that sees 10.
void suspendOn(RoutineState& r, RoutineState::Wait wait, std::coroutine_handle<> h) {
    r.wait = wait;
    r.suspendedFrame = r.scene->time().frameCount - (*r.frameOpen ? 0 : 1);
    r.resumePoint = h;
}

}  // namespace

namespace routine_detail {

// A negative time counts as 0, which still suspends until a later pass because of suspendedFrame.
void waitSeconds(RoutineState& state, float seconds, std::coroutine_handle<> h) {
    suspendOn(state, RoutineState::Wait::Seconds, h);
    state.wakeAt = state.scene->time().time + std::max(0.0f, seconds);
}

void waitNextFrame(RoutineState& state, std::coroutine_handle<> h) {
    suspendOn(state, RoutineState::Wait::NextFrame, h);
}

void waitCondition(RoutineState& state, std::function<bool()> condition, std::coroutine_handle<> h) {
    suspendOn(state, RoutineState::Wait::Condition, h);
    state.condition = std::move(condition);
}

}  // namespace routine_detail

// --- handles --------------------------------------------------------------------------------

void RoutineHandle::stop() {
    // A coroutine must not be destroyed while its code is on the stack, so a running one is only
    // flagged and resume ends it once control comes back.
    RoutineState* r = owner_ ? owner_->find(index_, generation_) : nullptr;
    if (!r) return;
    if (r->running)
        r->stopRequested = true;
    else
        owner_->end(*r);
}

bool RoutineHandle::isRunning() const {
    const RoutineState* r = owner_ ? owner_->find(index_, generation_) : nullptr;
    return r && !r->stopRequested && !owner_->ownerStopped(*r);
}

// --- the service ----------------------------------------------------------------------------

Routines::~Routines() {
    endAll();
}

// The generation guards against a reused slot: end raises it, so a handle made for generation 4 no
// longer matches once the slot holds 5.
RoutineState* Routines::find(uint32_t index, uint32_t generation) const {
    if (index >= slots_.size()) return nullptr;
    RoutineState* r = slots_[index].get();
    return r->live && r->generation == generation ? r : nullptr;
}

bool Routines::ownerStopped(const RoutineState& r) const {
    // The reference is tested first because ownerPtr may dangle once the owner is gone.
    return !r.owner || r.ownerPtr->runEpoch() != r.epoch;
}

RoutineHandle Routines::start(Component& owner, Routine routine) {
    // An empty routine also reports done, so the promise access below has a valid handle.
    if (routine.done()) return {};
    if (!owner.node().activeInHierarchy()) {
        log::error("routine not started: node \"" + owner.node().name() + "\" is inactive");
        return {};
    }
    uint32_t index;
    if (free_.empty()) {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back(std::make_unique<RoutineState>());
    } else {
        index = free_.back();
        free_.pop_back();
    }
    RoutineState& r = *slots_[index];
    r.live = true;
    r.scene = &owner.scene();
    r.frameOpen = &frameOpen_;
    r.owner = Ref<Component>(owner);
    r.ownerPtr = &owner;
    r.epoch = owner.runEpoch();
    r.body = std::move(routine);
    // Has to be set before the first resume: the awaiters reach the service through the promise's
    // state, and child routines copy it from their parent.
    r.body.handle().promise().state = &r;
    order_.push_back(index);
    // Taken before resuming, since a routine that finishes without waiting raises the generation
    // in end; the caller then gets a handle that is already stale.
    const RoutineHandle handle(this, index, r.generation);
    resume(r, r.body.handle());
    return handle;
}

// The old wait is cleared first because the body registers its next one while it runs. An
// exception from a child is rethrown in its parent, so only the outermost promise is checked for
// an error.
void Routines::resume(RoutineState& r, std::coroutine_handle<> from) {
    r.wait = RoutineState::Wait::None;
    r.condition = nullptr;
    r.running = true;
    from.resume();
    r.running = false;
    if (r.body.done()) {
        if (const auto& error = r.body.handle().promise().error)
            log::error("routine of " + describe(r) + " failed: " + messageOf(error));
        end(r);
    } else if (r.stopRequested) {
        end(r);
    }
}

bool Routines::ready(RoutineState& r, const Scene& scene) {
    if (scene.time().frameCount <= r.suspendedFrame) return false;
    switch (r.wait) {
        case RoutineState::Wait::None:
            return false;
        case RoutineState::Wait::NextFrame:
            return true;
        case RoutineState::Wait::Seconds:
            // With wakeAt 2.0, a time of 1.999995 is enough, as the tolerance lifts it to
            // 2.000005.
            return scene.time().time + kWaitTolerance >= r.wakeAt;
        case RoutineState::Wait::Condition:
            return r.condition();
    }
    return false;
}

// All bookkeeping is finished and the body moved out before the frame is destroyed, so code run by
// destructors sees a dead slot, and a second end returns at once. The slot is not freed here: its
// index is still in order_, and reuse now would list it twice.
void Routines::end(RoutineState& r) {
    if (!r.live) return;
    r.live = false;
    ++r.generation;
    r.wait = RoutineState::Wait::None;
    r.condition = nullptr;
    r.resumePoint = {};
    r.owner.reset();
    r.ownerPtr = nullptr;
    r.stopRequested = false;
    // Destroying the frame runs the locals' destructors, which may start or stop routines.
    Routine body = std::move(r.body);
    body.reset();
}

void Routines::input(Scene&) {
    frameOpen_ = true;
}

void Routines::endFrame(Scene&) {
    frameOpen_ = false;
}

void Routines::afterUpdate(Scene& scene) {
    // Routines started during the pass first resume in the next frame.
    const size_t count = order_.size();
    // Goes by index because a resumed routine may start others and make order_ reallocate. The
    // reference r stays valid, as slots_ holds pointers to the states.
    for (size_t i = 0; i < count; ++i) {
        RoutineState& r = *slots_[order_[i]];
        if (!r.live) continue;
        if (ownerStopped(r)) {
            end(r);
            continue;
        }
        bool go = false;
        try {
            go = ready(r, scene);
        } catch (const std::exception& e) {
            log::error("routine of " + describe(r) + " failed: " + e.what());
            end(r);
            continue;
        }
        if (go) resume(r, r.resumePoint);
    }
    // Ended routines give back their slots; the others keep their order.
    size_t kept = 0;
    // With order_ 4, 7, 2 and 7 ended, order_ becomes 4, 2 and 7 goes to free_.
    for (uint32_t index : order_) {
        if (slots_[index]->live)
            order_[kept++] = index;
        else
            free_.push_back(index);
    }
    order_.resize(kept);
}

// Entries that ended since the last pass are still listed, so they get their slots back here too,
// although end does nothing for them.
void Routines::endAll() {
    for (uint32_t index : order_) {
        end(*slots_[index]);
        free_.push_back(index);
    }
    order_.clear();
}

void Routines::shutdown(Scene&) {
    endAll();
}

// Counts live slots instead of taking the size of order_, which keeps ended routines until the
// next compaction.
size_t Routines::runningCount() const {
    return static_cast<size_t>(
        std::count_if(order_.begin(), order_.end(), [this](uint32_t i) { return slots_[i]->live; }));
}

// On failure the routine is destroyed with the parameter, and since it starts suspended none of
// its body has run.
RoutineHandle startRoutine(Component& owner, Routine routine) {
    Routines* routines = owner.scene().service<Routines>();
    if (!routines) {
        log::error("routine not started: the scene has no Routines service");
        return {};
    }
    return routines->start(owner, std::move(routine));
}

}  // namespace engine
