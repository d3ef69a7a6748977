/*
 * Runs a row of hinged plates and a tilting seesaw. Creation picks one endless plate routine from
 * the pair flag and the pattern number; Open and Close only start one-second turns, so the routine
 * does the timing itself with waits. The seesaw needs no routine: creation poses it at one extreme
 * and hands it to a looping tween.
 */
#include "game/props/MovingPlatforms.h"

#include "engine/anim/routines.h"
#include "engine/anim/tween_targets.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/node.h"

namespace game {

using engine::WaitSeconds;
namespace tween = engine::tween;

namespace {

// The stagger between neighbouring plates (or pairs) of the rippling patterns.
constexpr float kRipple = 0.2f;

}  // namespace

// --- SpinMove ---------------------------------------------------------------------------------

void SpinMove::onCreate() {
    const std::size_t n = plates();
    if (!IsBool) {
        if (MoveType == 0) engine::startRoutine(*this, Move_0());
        if (MoveType == 1) engine::startRoutine(*this, Move_1());
        // Move_2 draws a random plate, so it needs at least one; patterns 0 and 1 simply loop over
        // an empty row.
        if (MoveType == 2 && n > 0) engine::startRoutine(*this, Move_2());
        return;
    }
    // An odd count is logged but not refused: patterns 0 and 2 then leave the last plate shut,
    // while 1 and 3 still move it.
    if (n % 2 != 0) engine::log::error(node().name() + ": SpinMove in pair mode has an odd number of plates");
    if (MoveType == 0) engine::startRoutine(*this, Move_00());
    if (MoveType == 1) engine::startRoutine(*this, Move_1());
    if (MoveType == 2 && n / 2 > 0) engine::startRoutine(*this, Move_02());
    if (MoveType == 3) engine::startRoutine(*this, Move_03());
    // Any other pattern leaves the plates closed for ever.
}

void SpinMove::Open(std::size_t plate) {
    if (plate >= plates()) return;
    if (engine::Node* p = DibS_[plate].get()) tween::localRotate(*p, {0, -90, 0}, 1);
}

void SpinMove::Close(std::size_t plate) {
    if (plate >= plates()) return;
    if (engine::Node* p = DibS_[plate].get()) tween::localRotate(*p, {0, 0, 0}, 1);
}

// Both passes ripple in the same order, so the plates stay open equally long. With 5 plates and
// times 3, each is told to close 5 x 0.2 + 3 = 4 s after it was told to open.
engine::Routine SpinMove::Move_0() {
    for (;;) {
        for (std::size_t i = 0; i < plates(); ++i) {
            Open(i);
            co_await WaitSeconds(kRipple);
        }
        co_await WaitSeconds(times);
        for (std::size_t i = 0; i < plates(); ++i) {
            Close(i);
            co_await WaitSeconds(kRipple);
        }
        co_await WaitSeconds(times_);
    }
}

engine::Routine SpinMove::Move_1() {
    for (;;) {
        for (std::size_t i = 0; i < plates(); ++i) Open(i);
        co_await WaitSeconds(times);
        for (std::size_t i = 0; i < plates(); ++i) Close(i);
        co_await WaitSeconds(times_);
    }
}

engine::Routine SpinMove::Move_2() {
    for (;;) {
        const auto k =
            static_cast<std::size_t>(engine::Random::shared().range(0, static_cast<int>(plates())));
        Open(k);
        co_await WaitSeconds(times);
        Close(k);
        co_await WaitSeconds(times_);
    }
}

engine::Routine SpinMove::Move_00() {
    for (;;) {
        // Testing i + 1 keeps the partner in range: 5 plates give the pairs 0-1 and 2-3, and an
        // empty row gives none.
        for (std::size_t i = 0; i + 1 < plates(); i += 2) {
            Open(i);
            Open(i + 1);
            co_await WaitSeconds(kRipple);
        }
        co_await WaitSeconds(times);
        for (std::size_t i = 0; i + 1 < plates(); i += 2) {
            Close(i);
            Close(i + 1);
            co_await WaitSeconds(kRipple);
        }
        co_await WaitSeconds(times_);
    }
}

engine::Routine SpinMove::Move_02() {
    for (;;) {
        const auto pair =
            static_cast<std::size_t>(engine::Random::shared().range(0, static_cast<int>(plates() / 2)));
        Open(2 * pair);
        Open(2 * pair + 1);
        co_await WaitSeconds(times);
        Close(2 * pair);
        Close(2 * pair + 1);
        co_await WaitSeconds(times_);
    }
}

engine::Routine SpinMove::Move_03() {
    for (;;) {
        // Even-numbered plates open and close first, then the odd ones. With times 3 and times_ 2
        // the pattern repeats after 10 s.
        for (const std::size_t first : {std::size_t{0}, std::size_t{1}}) {
            for (std::size_t i = first; i < plates(); i += 2) Open(i);
            co_await WaitSeconds(times);
            for (std::size_t i = first; i < plates(); i += 2) Close(i);
            co_await WaitSeconds(times_);
        }
    }
}

// --- Seesaw -----------------------------------------------------------------------------------

void Seesaw::onCreate() {
    curRota = node().localEulerAngles();
    // The tween is given only its end angle and starts from the present one, so this extreme must
    // be set first. A rest x of 5 with MaxRota 30 swings between -25 and 35.
    node().setLocalEulerAngles({curRota.x - MaxRota, curRota.y, curRota.z});
    tween::localRotate(node(), {curRota.x + MaxRota, curRota.y, curRota.z}, Speed)
        .setEase(engine::Ease::Linear)
        .setLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace game
