/*
 * Runs the hazards from onCreate in two ways: steady motions are handed over as endless tweens or
 * sequences, stepped ones as a coroutine that alternates tweens or active flags with waits. Where
 * a hazard has a _Start, it waits once and then launches a Move routine that loops for ever.
 * Tweens are started and not awaited, so the waits alone set the rhythm and must cover a stroke's
 * length if it is to finish. Trigger callbacks meet the routines only through flags and sound
 * slots.
 */
#include "game/props/TimedHazards.h"

#include "engine/anim/routines.h"
#include "engine/anim/tween_targets.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/node.h"
#include "game/props/PropSupport.h"

namespace game {

using engine::Ease;
using engine::LoopType;
using engine::RotateMode;
using engine::WaitSeconds;
namespace tween = engine::tween;

namespace {

// A full turn (or any Euler end value) for ever: beyond-360, linear, restarting.
void turnForEver(engine::Node& node, Vec3 endEuler, float seconds) {
    // The end pose of a full turn equals a start at 0 degrees, so the restart shows no jump; Blade
    // zeroes its angles first for this reason.
    tween::localRotate(node, endEuler, seconds, RotateMode::Beyond360).setEase(Ease::Linear).setLoops(-1);
}

}  // namespace

// Sets a flag and plays nothing, so a ball that enters in mid-cycle hears the hazard from its next
// strike on.
void ProximityZone::onTriggerEnter(const engine::Contact& contact) {
    if (IsPlayerBall(contact)) IsPlayAud = true;
}

void ProximityZone::onTriggerExit(const engine::Contact& contact) {
    if (IsPlayerBall(contact)) IsPlayAud = false;
}

// --- Axe --------------------------------------------------------------------------------------

void Axe::onCreate() {
    Axe_ = node();
    // The authored angles are the struck pose; Move returns to them at every strike.
    StrRos = node().localEulerAngles();
    engine::startRoutine(*this, _Start());
}

engine::Routine Axe::_Start() {
    co_await WaitSeconds(_times);
    engine::startRoutine(*this, Move());
}

// The first strike comes _times + times seconds after creation, later ones every times + 1
// seconds. The return to z 0 takes 3 seconds and overlaps the next wait, so it completes only if
// times is at least 3.
engine::Routine Axe::Move() {
    for (;;) {
        co_await WaitSeconds(times);
        if (IsPlayAud) PlayClip("cz");
        tween::localRotate(*Axe_, StrRos, 0.1f).setEase(Ease::Linear);
        co_await WaitSeconds(1);
        tween::localRotate(*Axe_, {StrRos.x, StrRos.y, 0}, 3);
    }
}

// --- Blade ------------------------------------------------------------------------------------

void Blade::onCreate() {
    Blade_ = TemplateChild(&node(), 0, "Blade");
    if (!Blade_) return;
    Blade_->setLocalEulerAngles({0, 0, 0});
    // Speed is the seconds for one turn, so a larger value turns more slowly; IsSun only flips the
    // direction.
    turnForEver(*Blade_, {0, 0, IsSun ? 360.0f : -360.0f}, Speed);
}

void Blade::onTriggerEnter(const engine::Contact& contact) {
    if (IsPlayerBall(contact)) audint = PlayClip("Dao", true);
}

void Blade::onTriggerExit(const engine::Contact& contact) {
    if (IsPlayerBall(contact)) StopClip(audint);
}

// --- Knife ------------------------------------------------------------------------------------

void Knife::onCreate() {
    sequence = tween::sequence();
    // Overwrites any end point set earlier. It is a position in the parent's space, not an offset
    // from StartPosition.
    EndPosition = {2, 0, 0};
    StartPosition = node().localPosition();
    BallMove();
}

// Spin and slide can run together because one tween drives the rotation and the other the
// position. With speed 2 a leg takes 2 seconds and the round trip 4, while the knife turns once a
// second. The sequence must exist before this call.
void Knife::BallMove() {
    curRota = node().localEulerAngles();
    turnForEver(node(), {curRota.x, -360, curRota.z}, 1);
    sequence.append(tween::localMove(node(), EndPosition, speed).setEase(Ease::Linear))
        .append(tween::localMove(node(), StartPosition, speed).setEase(Ease::Linear))
        .setLoops(-1);
}

// --- Laser ------------------------------------------------------------------------------------

void Laser::onCreate() {
    sequence = tween::sequence();
    Laser_ = TemplateChild(&node(), 2, "Laser");
    if (!Laser_) return;
    // 6 and 0 are absolute heights in the parent's space, reached in Speed seconds each.
    sequence.append(tween::localMoveY(*Laser_, 6, Speed))
        .append(tween::localMoveY(*Laser_, 0, Speed))
        .setLoops(-1);
}

void Laser::onTriggerEnter(const engine::Contact& contact) {
    if (IsPlayerBall(contact)) Aud_int = PlayClip("Citie", true);
}

void Laser::onTriggerExit(const engine::Contact& contact) {
    if (IsPlayerBall(contact)) StopClip(Aud_int);
}

// --- ElectricShock ----------------------------------------------------------------------------

void ElectricShock::onCreate() {
    dian = TemplateChild(TemplateChild(&node(), 0, "ElectricShock"), 0, "ElectricShock");
    tf = TemplateChild(&node(), 1, "ElectricShock");
    if (!dian || !tf) return;
    // Starts switched off, so the field is harmless through the random offset and the first times
    // seconds.
    dian->setActive(false);
    const Vec3 turn = tf->localEulerAngles();
    turnForEver(*tf, {turn.x, turn.y, 360}, 3);
    engine::startRoutine(*this, _Start());
}

engine::Routine ElectricShock::_Start() {
    // The random offset keeps neighbouring fields out of step.
    co_await WaitSeconds(engine::Random::shared().range(0.0f, 2.0f));
    engine::startRoutine(*this, Move());
}

// Off for times, on for times_. The zone flag is read only at the moment of switching on, so
// entering while the field is on stays silent until the next cycle.
engine::Routine ElectricShock::Move() {
    for (;;) {
        co_await WaitSeconds(times);
        if (IsPlayAud) PlayClip("Dianji");
        dian->setActive(true);
        co_await WaitSeconds(times_);
        dian->setActive(false);
    }
}

// --- NailProp ---------------------------------------------------------------------------------

void NailProp::onCreate() {
    Nail = TemplateChild(&node(), 0, "NailProp");
    if (!Nail) return;
    engine::startRoutine(*this, _Start());
}

// The delay runs once and shifts this trap's phase against others; MoveType is read after it, and
// the chosen pattern then stays for good.
engine::Routine NailProp::_Start() {
    co_await WaitSeconds(_times);
    switch (MoveType) {
        case 0:
            engine::startRoutine(*this, Move_0());
            break;
        case 1:
            engine::startRoutine(*this, Move_1());
            break;
        case 2:
            engine::startRoutine(*this, Move_2());
            break;
        default:
            break;  // any other pattern leaves the trap still
    }
}

// The wait includes the stroke, so times is the pure rest at either end: with times 1 and
// Speettimes 0.5, strokes start 1.5 seconds apart and a full cycle takes 3.
engine::Routine NailProp::Move_0() {
    for (;;) {
        tween::localMoveX(*Nail, 3.5f, Speettimes);
        co_await WaitSeconds(times + Speettimes);
        tween::localMoveX(*Nail, -3.5f, Speettimes);
        co_await WaitSeconds(times + Speettimes);
    }
}

engine::Routine NailProp::Move_1() {
    for (;;) {
        tween::localMoveZ(*Nail, 4, Speettimes);
        co_await WaitSeconds(times + Speettimes);
        tween::localMoveZ(*Nail, 0, Speettimes);
        co_await WaitSeconds(times + Speettimes);
    }
}

// Tips over in 2 seconds and snaps back in 0.2. The second wait counts from the start of the snap,
// so the rest there is times - 0.2; with times 1 the cycle lasts 4 seconds.
engine::Routine NailProp::Move_2() {
    for (;;) {
        tween::localRotate(*Nail, {90, 0, 0}, 2);
        co_await WaitSeconds(times + 2);
        tween::localRotate(*Nail, {0, 0, 0}, 0.2f);
        co_await WaitSeconds(times);
    }
}

// --- Hydropress -------------------------------------------------------------------------------

void Hydropress::onCreate() {
    // The head is not looked up here: it has to be assigned before onCreate runs.
    if (!JiaYa_1) {
        engine::log::error("Hydropress on " + node().name() + ": no press head JiaYa_1");
        return;
    }
    startPos = JiaYa_1->localPosition();
    engine::startRoutine(*this, Move());
}

// After a 3-second lead the cycle lasts 4 seconds: 0.1 to reach y 5, 0.9 held there, 1.5 back to
// startPos and 1.5 at rest.
engine::Routine Hydropress::Move() {
    co_await WaitSeconds(3);
    for (;;) {
        tween::localMoveY(*JiaYa_1, 5, 0.1f);
        if (IsPlayAud) PlayClip("yyj");
        co_await WaitSeconds(1);
        tween::localMove(*JiaYa_1, startPos, 1.5f);
        co_await WaitSeconds(3);
    }
}

// --- Hammer -----------------------------------------------------------------------------------

void Hammer::onCreate() {
    curRota = node().localEulerAngles();
    if (IsRevolution) {
        turnForEver(node(), {curRota.x, curRota.y, 360}, Speed);
        return;
    }
    // The pendulum starts at -MaxRota whatever z angle the template gave.
    node().setLocalEulerAngles({curRota.x, curRota.y, -MaxRota});
    // Speed covers one swing from side to side; with the defaults, 2 seconds from -45 to 45 and 2
    // back.
    tween::localRotate(node(), {curRota.x, curRota.y, MaxRota}, Speed)
        .setEase(Ease::Linear)
        .setLoops(-1, LoopType::Yoyo);
}

// --- Spin -------------------------------------------------------------------------------------

void Spin::onCreate() {
    switchedPart = TemplateChild(&node(), 0, "Spin");
    if (!switchedPart) return;
    engine::startRoutine(*this, _Start());
}

engine::Routine Spin::_Start() {
    co_await WaitSeconds(_times);
    engine::startRoutine(*this, Move());
}

// Begins with the on phase, times_ long, then off for times. IsPlayAud_1 mirrors the part's state
// so that the trigger callbacks know whether the loop should sound.
engine::Routine Spin::Move() {
    for (;;) {
        switchedPart->setActive(true);
        // A ball already waiting in the zone causes no new enter event, so the loop has to be
        // started here.
        if (IsPlayAud)
            Aud_int = PlayClip("Citie", true);
        else
            StopClip(Aud_int);
        IsPlayAud_1 = true;
        co_await WaitSeconds(times_);

        switchedPart->setActive(false);
        StopClip(Aud_int);
        IsPlayAud_1 = false;
        co_await WaitSeconds(times);
    }
}

void Spin::onTriggerEnter(const engine::Contact& contact) {
    if (!IsPlayerBall(contact)) return;
    // Recorded in the off phase too, which lets Move start the sound when the part returns.
    IsPlayAud = true;
    if (IsPlayAud_1) Aud_int = PlayClip("Citie", true);
}

void Spin::onTriggerExit(const engine::Contact& contact) {
    if (!IsPlayerBall(contact)) return;
    IsPlayAud = false;
    if (IsPlayAud_1) StopClip(Aud_int);
}

}  // namespace game
