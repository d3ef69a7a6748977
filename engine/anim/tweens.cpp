#include "engine/anim/tweens.h"

#include <algorithm>

#include "engine/anim/tween_entry.h"
#include "engine/anim/tween_playback.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// Runs a callback of the entry unless the entry has ended; the answer tells whether it still runs.
bool call(const TweenEntry& e, const std::function<void()>& callback) {
    if (!e.done && callback) callback();
    return !e.done;
}

void applyLoopTime(TweenEntry& e) {
    float t = e.duration > 0 ? e.loopTime / e.duration : 1.0f;
    if (!e.forwardInLoop()) t = 1.0f - t;
    applyProgress(e, e.kind == TweenKind::Shake ? t : ease(e.ease, t));
}

}  // namespace

Tweens::Tweens() : seeds_(0x5eed) {}
Tweens::~Tweens() = default;

// --- pool -----------------------------------------------------------------------------------

TweenEntry& Tweens::at(uint32_t index) const {
    return blocks_[index / kBlockSize][index % kBlockSize];
}

TweenEntry* Tweens::find(uint32_t index, uint32_t generation) {
    if (index >= capacity_) return nullptr;
    TweenEntry& e = at(index);
    return e.live && e.generation == generation ? &e : nullptr;
}

Tween Tweens::createTween(TweenKind kind, TweenEntry*& entry) {
    if (free_.empty()) {
        blocks_.push_back(std::make_unique<TweenEntry[]>(kBlockSize));
        for (uint32_t i = kBlockSize; i-- > 0;) free_.push_back(capacity_ + i);
        capacity_ += kBlockSize;
    }
    const uint32_t index = free_.back();
    free_.pop_back();
    TweenEntry& e = at(index);
    e.live = true;
    e.kind = kind;
    pending_.push_back(index);
    entry = &e;
    return Tween(this, index, e.generation);
}

Sequence Tweens::createSequence() {
    TweenEntry* e = nullptr;
    const Tween t = createTween(TweenKind::Sequence, e);
    return Sequence(this, t.index_, t.generation_);
}

void Tweens::release(uint32_t index) {
    TweenEntry& e = at(index);
    if (e.kind == TweenKind::Sequence)
        for (const SequenceStep& s : e.steps)
            if (s.kind == SequenceStep::Kind::Tween) release(s.child);
    const uint32_t generation = e.generation + 1;
    e = TweenEntry{};
    e.generation = generation;
    free_.push_back(index);
}

uint64_t Tweens::nextSeed() {
    return static_cast<uint64_t>(seeds_.range(0, 1 << 30)) * 0x9e3779b97f4a7c15ull + 1;
}

size_t Tweens::activeCount() const {
    size_t n = 0;
    for (uint32_t i = 0; i < capacity_; ++i) n += at(i).live && !at(i).done;
    return n;
}

void Tweens::killAll() {
    for (uint32_t i = 0; i < capacity_; ++i)
        if (at(i).live) at(i).done = true;
}

// --- update passes --------------------------------------------------------------------------

void Tweens::physicsStep(Scene&) {
    update(physicsTweens_, FrameTime::kFixedDelta);
}

void Tweens::afterUpdate(Scene& scene) {
    update(frameTweens_, scene.time().frameDeltaTime);
}

void Tweens::shutdown(Scene&) {
    // Every tween goes at once, callbacks unrun; handles still held read as ended.
    blocks_.clear();
    capacity_ = 0;
    free_.clear();
    pending_.clear();
    frameTweens_.clear();
    physicsTweens_.clear();
}

void Tweens::schedulePending() {
    for (uint32_t index : pending_) {
        TweenEntry& e = at(index);
        // Released already (its sequence ended), or played by its sequence.
        if (!e.live || e.nested) continue;
        if (e.done) {
            release(index);
            continue;
        }
        e.scheduled = true;
        (e.updateMode == UpdateMode::Physics ? physicsTweens_ : frameTweens_).push_back(index);
    }
    pending_.clear();
}

void Tweens::update(std::vector<uint32_t>& list, float dt) {
    schedulePending();
    // One walk advances the tweens and drops the ended ones; the others keep their order, so the
    // later of two tweens on one value keeps writing last. Tweens created by callbacks during the
    // walk wait in pending_ for the next pass, and one ended by a callback after the walk passed
    // it leaves in the next pass.
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const uint32_t index = list[i];
        TweenEntry& e = at(index);
        // Appended to a sequence before it ever played, or released with its sequence earlier in
        // this walk (a slot reused since then is not scheduled yet).
        if (!e.scheduled || e.nested) continue;
        if (!e.done) step(e, dt);
        if (e.done)
            release(index);
        else
            list[kept++] = index;
    }
    list.resize(kept);
}

void Tweens::step(TweenEntry& e, float dt) {
    // Dropped silently: the target is gone, so nothing of it may run again.
    if (e.targetFreed() || (e.kind == TweenKind::Sequence && sequenceTargetFreed(e))) {
        e.done = true;
        return;
    }
    // With the time scale at 0 a frame tween neither starts nor moves.
    if (dt <= 0) return;
    if (!e.started) {
        e.started = true;
        if (e.kind != TweenKind::Sequence) beginTween(e);
    }
    if (e.kind == TweenKind::Sequence)
        advanceSequence(e, dt);
    else
        advanceTween(e, dt);
}

void Tweens::advanceTween(TweenEntry& e, float dt) {
    e.loopTime += dt;
    for (;;) {
        if (e.atLoopEnd) {
            // The last update showed the end of a loop: this one runs in the next loop.
            e.atLoopEnd = false;
            e.loopTime = std::max(0.0f, e.loopTime - e.duration);
            ++e.completedLoops;
        }
        if (e.loopTime < e.duration - kTimeTolerance) break;
        const bool last = e.duration <= kTimeTolerance || (e.loops >= 0 && e.completedLoops + 1 >= e.loops);
        if (last) {
            e.loopTime = e.duration;
            applyLoopTime(e);
            if (!call(e, e.onUpdate) || !call(e, e.onLoop)) return;
            e.done = true;
            if (e.onComplete) e.onComplete();
            return;
        }
        if (e.loopTime <= e.duration + kTimeTolerance) {
            // Landed on the end of a loop: show that end before the next loop starts over.
            e.loopTime = e.duration;
            e.atLoopEnd = true;
            applyLoopTime(e);
            if (call(e, e.onUpdate)) call(e, e.onLoop);
            return;
        }
        e.loopTime -= e.duration;
        ++e.completedLoops;
        if (!call(e, e.onLoop)) return;
    }
    applyLoopTime(e);
    call(e, e.onUpdate);
}

}  // namespace engine
