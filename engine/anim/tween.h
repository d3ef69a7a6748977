#pragma once
// Handles to running tweens and sequences. A handle is a small value: an index into the tween
// pool and the generation of the slot when the tween was made, so a handle whose tween has ended
// (completed, killed, dropped) is recognised as stale and does nothing. An empty handle behaves
// the same way. Options are set right after creation, before the tween's first update; a tween
// meant for a sequence is configured before it is appended. A handle does not outlive the scene
// whose Tweens service made it (components holding handles end with the scene's nodes first).
#include <cstdint>
#include <functional>

#include "engine/anim/ease.h"
#include "engine/anim/tween_options.h"

namespace engine {

class Tweens;
struct TweenEntry;

// Controls shared by tweens and sequences; each returns the handle for chaining.
template <class Self>
class TweenControl {
public:
    // loops: 1 plays once, -1 for ever (0 counts as 1).
    Self& setLoops(int loops, LoopType type = LoopType::Restart);
    // Only before the first update; a tween inside a sequence follows its sequence.
    Self& setUpdate(UpdateMode mode);
    // After every update that moved the value, the last one included.
    Self& onUpdate(std::function<void()> callback);
    // After each loop, the last one included.
    Self& onLoop(std::function<void()> callback);
    Self& onComplete(std::function<void()> callback);

    // Stops without completing: no further update or callback, the value stays where it is.
    void kill();
    // Created and neither completed, killed nor dropped.
    bool isActive() const;

protected:
    TweenControl() = default;
    TweenControl(Tweens* owner, uint32_t index, uint32_t generation)
        : owner_(owner), index_(index), generation_(generation) {}
    TweenEntry* entry() const;
    Self& self() { return static_cast<Self&>(*this); }

    Tweens* owner_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

class Tween : public TweenControl<Tween> {
public:
    Tween() = default;
    Tween& setEase(Ease curve);

private:
    friend class Tweens;
    friend class Sequence;
    using TweenControl::TweenControl;
};

// A timeline of tweens, callbacks and pauses. Steps are placed while the sequence is built,
// before its first update: append puts a step at the current end, join puts it at the start of
// the step added last, so the two run together.
class Sequence : public TweenControl<Sequence> {
public:
    Sequence() = default;
    Sequence& append(const Tween& tween);
    Sequence& join(const Tween& tween);
    Sequence& appendCallback(std::function<void()> callback);
    Sequence& appendInterval(float seconds);

private:
    friend class Tweens;
    using TweenControl::TweenControl;
    void insert(const Tween& tween, bool joined);
};

extern template class TweenControl<Tween>;
extern template class TweenControl<Sequence>;

}  // namespace engine
