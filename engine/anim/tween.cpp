/*
 * Carries out the chained calls on tween and sequence handles by editing the pooled TweenEntry
 * behind them. The entry is looked up again on each call, so a stale or empty handle changes
 * nothing and the chain still goes on. A sequence is built as a list of steps with fixed start
 * times, tracked by its duration and lastStepStart. Nothing is played here; the calls only leave
 * settings, flags and steps in the entries.
 */
#include "engine/anim/tween.h"

#include <algorithm>

#include "engine/anim/tween_entry.h"
#include "engine/anim/tweens.h"
#include "engine/base/log.h"

namespace engine {

template <class Self>
TweenEntry* TweenControl<Self>::entry() const {
    return owner_ ? owner_->find(index_, generation_) : nullptr;
}

// Stores -1 for a negative count and at least 1 otherwise: -5 becomes -1, 0 becomes 1 and 3 stays
// 3.
template <class Self>
Self& TweenControl<Self>::setLoops(int loops, LoopType type) {
    if (TweenEntry* e = entry()) {
        e->loops = loops < 0 ? -1 : std::max(loops, 1);
        e->loopType = type;
    }
    return self();
}

template <class Self>
Self& TweenControl<Self>::setUpdate(UpdateMode mode) {
    TweenEntry* e = entry();
    if (!e) return self();
    if (e->scheduled || e->nested)
        log::error("tween: the update mode is chosen before the first update and not inside a sequence");
    else
        e->updateMode = mode;
    return self();
}

// Each entry holds one callback of a kind, so a later call replaces the earlier one.
template <class Self>
Self& TweenControl<Self>::onUpdate(std::function<void()> callback) {
    if (TweenEntry* e = entry()) e->onUpdate = std::move(callback);
    return self();
}

template <class Self>
Self& TweenControl<Self>::onLoop(std::function<void()> callback) {
    if (TweenEntry* e = entry()) e->onLoop = std::move(callback);
    return self();
}

template <class Self>
Self& TweenControl<Self>::onComplete(std::function<void()> callback) {
    if (TweenEntry* e = entry()) e->onComplete = std::move(callback);
    return self();
}

// Only marks the entry as done. The tweens of a sequence are entries of their own in the same
// pool, so they are marked along with it.
template <class Self>
void TweenControl<Self>::kill() {
    if (TweenEntry* e = entry()) {
        e->done = true;
        if (e->kind == TweenKind::Sequence)
            for (const SequenceStep& s : e->steps)
                if (s.kind == SequenceStep::Kind::Tween) owner_->at(s.child).done = true;
    }
}

template <class Self>
bool TweenControl<Self>::isActive() const {
    const TweenEntry* e = entry();
    // An entry can still be found after kill has marked it, hence the second test.
    return e && !e->done;
}

// The member bodies are visible only in this file, so another handle type built on TweenControl
// needs its own line here.
template class TweenControl<Tween>;
template class TweenControl<Sequence>;

Tween& Tween::setEase(Ease curve) {
    if (TweenEntry* e = entry()) e->ease = curve;
    return *this;
}

void Sequence::insert(const Tween& tween, bool joined) {
    TweenEntry* seq = entry();
    TweenEntry* child = tween.entry();
    if (!seq || !child) return;
    // A step stores its child as a bare index into this pool, which is why a tween of another
    // Tweens service is refused. The nested flag keeps a tween from joining twice.
    if (seq->started || child->started || child->nested || child->kind == TweenKind::Sequence ||
        tween.owner_ != owner_) {
        log::error("sequence: only a tween that has not played yet joins a sequence that has not played yet");
        return;
    }
    if (child->loops < 0) {
        log::error("sequence: a tween inside a sequence cannot loop for ever; it plays once");
        child->loops = 1;
    }
    child->nested = true;
    SequenceStep step;
    step.kind = SequenceStep::Kind::Tween;
    step.start = joined ? seq->lastStepStart : seq->duration;
    // The length covers the child's loops and is fixed now: 0.5 s played 4 times takes 2 s, and a
    // later setLoops on the child would not change it.
    step.duration = std::max(child->duration, 0.0f) * static_cast<float>(child->loops);
    step.child = tween.index_;
    seq->lastStepStart = step.start;
    // Appending 2 s to a 1 s sequence starts at 1 and ends at 3. Joining 5 s then also starts at 1
    // and extends the end to 6, while joining 0.5 s would leave it at 3.
    seq->duration = std::max(seq->duration, step.start + step.duration);
    seq->steps.push_back(std::move(step));
}

Sequence& Sequence::append(const Tween& tween) {
    insert(tween, false);
    return *this;
}

Sequence& Sequence::join(const Tween& tween) {
    insert(tween, true);
    return *this;
}

// The step has no length, so the duration stays as it is, but a following join starts at the
// callback's time and not with the tween before it.
Sequence& Sequence::appendCallback(std::function<void()> callback) {
    TweenEntry* seq = entry();
    if (!seq || seq->started) return *this;
    SequenceStep step;
    step.kind = SequenceStep::Kind::Callback;
    step.start = seq->duration;
    step.callback = std::move(callback);
    seq->lastStepStart = step.start;
    seq->steps.push_back(std::move(step));
    return *this;
}

// A negative pause counts as 0. A tween joined next runs during the pause: with 2 s built and a 1
// s pause, it starts at 2 while the sequence ends at 3 or later.
Sequence& Sequence::appendInterval(float seconds) {
    TweenEntry* seq = entry();
    if (!seq || seq->started) return *this;
    SequenceStep step;
    step.kind = SequenceStep::Kind::Interval;
    step.start = seq->duration;
    step.duration = std::max(seconds, 0.0f);
    seq->lastStepStart = step.start;
    seq->duration += step.duration;
    seq->steps.push_back(std::move(step));
    return *this;
}

}  // namespace engine
