#pragma once
// The tween engine: a scene service that owns every tween and advances them at their update
// points of the frame (frame tweens after the routines, physics tweens after the physics-step
// hooks of each fixed step). Tweens live in a pool of fixed-size blocks: creating one reuses a
// free slot, and updating thousands allocates nothing. Slots never move, so callbacks may create
// tweens while others are being updated; tweens created during an update pass first play in the
// next pass of their kind.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/tween.h"
#include "engine/base/random.h"
#include "engine/scene/system.h"

namespace engine {

enum class TweenKind : uint8_t;

class Tweens : public System {
public:
    Tweens();
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    void physicsStep(Scene& scene) override;
    void afterUpdate(Scene& scene) override;
    void shutdown(Scene& scene) override;

    // Tweens and sequences not yet ended (those inside sequences included).
    size_t activeCount() const;
    void killAll();

    // --- used by the tween functions and the handles ----------------------------------------
    Tween createTween(TweenKind kind, TweenEntry*& entry);
    Sequence createSequence();
    TweenEntry* find(uint32_t index, uint32_t generation);
    TweenEntry& at(uint32_t index) const;
    // Seeds of shakes: a generator of its own keeps the game's random stream untouched.
    uint64_t nextSeed();

private:
    void update(std::vector<uint32_t>& list, float dt);
    void schedulePending();
    void step(TweenEntry& e, float dt);
    void advanceTween(TweenEntry& e, float dt);
    void release(uint32_t index);
    // Sequences (tween_sequence.cpp).
    bool sequenceTargetFreed(const TweenEntry& seq) const;
    void advanceSequence(TweenEntry& seq, float dt);
    void runPass(TweenEntry& seq, float loopTime);
    void beginLoop(TweenEntry& seq);
    void evaluateNested(TweenEntry& child, float localTime);

    static constexpr uint32_t kBlockSize = 1024;
    std::vector<std::unique_ptr<TweenEntry[]>> blocks_;
    uint32_t capacity_ = 0;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> pending_;  // created, waiting for their first update pass
    std::vector<uint32_t> frameTweens_;
    std::vector<uint32_t> physicsTweens_;
    Random seeds_;
};

}  // namespace engine
