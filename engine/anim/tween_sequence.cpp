// Playing sequences. A sequence's loop is one pass over its timeline: forwards, or backwards in
// the odd loops of a yoyo. Each step is touched when the pass reaches it and finished when the
// pass leaves it, so a finished step never writes again in that pass and a later step on the same
// value takes over from where the earlier one ended. A nested tween reads its start values the
// first time its step begins; restart loops rewind the steps to those values.
#include <algorithm>
#include <cmath>

#include "engine/anim/tween_entry.h"
#include "engine/anim/tween_playback.h"
#include "engine/anim/tweens.h"

namespace engine {

using Step = SequenceStep;

bool Tweens::sequenceTargetFreed(const TweenEntry& seq) const {
    return std::any_of(seq.steps.begin(), seq.steps.end(), [this](const Step& s) {
        return s.kind == Step::Kind::Tween && at(s.child).targetFreed();
    });
}

void Tweens::evaluateNested(TweenEntry& child, float localTime) {
    if (child.duration <= 0) {
        applyProgress(child, 1.0f);
    } else {
        const int loops = std::max(child.loops, 1);
        const int loop = std::min(static_cast<int>(std::floor(localTime / child.duration)), loops - 1);
        const bool forward = child.loopType == LoopType::Restart || loop % 2 == 0;
        float t = std::clamp((localTime - loop * child.duration) / child.duration, 0.0f, 1.0f);
        if (!forward) t = 1.0f - t;
        applyProgress(child, child.kind == TweenKind::Shake ? t : ease(child.ease, t));
    }
    if (child.onUpdate) child.onUpdate();
}

void Tweens::runPass(TweenEntry& seq, float loopTime) {
    const bool forward = seq.forwardInLoop();
    const float position = forward ? loopTime : seq.duration - loopTime;
    const size_t count = seq.steps.size();
    for (size_t n = 0; n < count && !seq.done; ++n) {
        Step& s = seq.steps[forward ? n : count - 1 - n];
        if (s.pass == Step::Pass::Finished) continue;
        const float end = s.start + s.duration;
        if (forward ? position < s.start : position > end) continue;
        if (s.kind == Step::Kind::Callback) {
            s.pass = Step::Pass::Finished;
            if (s.callback) s.callback();
            continue;
        }
        if (s.kind == Step::Kind::Interval) {
            s.pass = Step::Pass::Finished;
            continue;
        }
        TweenEntry& child = at(s.child);
        if (child.done) {
            s.pass = Step::Pass::Finished;
            continue;
        }
        if (!child.started) {
            child.started = true;
            beginTween(child);
        }
        const float local = std::clamp(position - s.start, 0.0f, s.duration);
        const bool leaving = forward ? position >= end : position <= s.start;
        s.pass = leaving ? Step::Pass::Finished : Step::Pass::Running;
        evaluateNested(child, local);
        if (leaving && forward && !child.done && child.onComplete) child.onComplete();
    }
}

void Tweens::beginLoop(TweenEntry& seq) {
    for (Step& s : seq.steps) s.pass = Step::Pass::Pending;
    if (seq.loopType != LoopType::Restart) return;
    // Back to the start values, the first step's last so that its start value is what remains.
    for (size_t n = seq.steps.size(); n-- > 0;) {
        const Step& s = seq.steps[n];
        if (s.kind != Step::Kind::Tween) continue;
        TweenEntry& child = at(s.child);
        if (child.started && !child.done)
            applyProgress(child, child.kind == TweenKind::Shake ? 0.0f : ease(child.ease, 0.0f));
    }
}

void Tweens::advanceSequence(TweenEntry& seq, float dt) {
    seq.loopTime += dt;
    for (;;) {
        if (seq.atLoopEnd) {
            seq.atLoopEnd = false;
            seq.loopTime = std::max(0.0f, seq.loopTime - seq.duration);
            ++seq.completedLoops;
            beginLoop(seq);
        }
        if (seq.loopTime < seq.duration - kTimeTolerance) break;
        runPass(seq, seq.duration);
        if (seq.done) return;
        const bool last =
            seq.duration <= kTimeTolerance || (seq.loops >= 0 && seq.completedLoops + 1 >= seq.loops);
        const bool onTheEnd = seq.loopTime <= seq.duration + kTimeTolerance;
        if (last || onTheEnd) {
            seq.loopTime = seq.duration;
            seq.atLoopEnd = !last;
            if (seq.onUpdate) seq.onUpdate();
            if (seq.done) return;
            if (seq.onLoop) seq.onLoop();
            if (seq.done || !last) return;
            seq.done = true;
            if (seq.onComplete) seq.onComplete();
            return;
        }
        seq.loopTime -= seq.duration;
        ++seq.completedLoops;
        beginLoop(seq);
        if (seq.onLoop) seq.onLoop();
        if (seq.done) return;
    }
    runPass(seq, seq.loopTime);
    if (!seq.done && seq.onUpdate) seq.onUpdate();
}

}  // namespace engine
