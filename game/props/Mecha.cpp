/*
 * Links floor traps to a flying giant through two events. A trap picks an attack at random and
 * sends itself as the payload; the giant flies to that trap, turns, shows its weapon and goes back
 * to roaming. `IsOver` means ready: `Move` sets it after a recovery pause, `beginAttack` clears
 * it, and each attack ends by starting `Move` again. Movement lives in `moveRoutine` and the
 * `hulan` tweens, which must be stopped before an attack takes over the node.
 */
#include "game/props/Mecha.h"

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/anim/tween_targets.h"
#include "engine/base/random.h"
#include "engine/base/trace.h"
#include "engine/scene/node.h"
#include "game/core/EventMgr.h"
#include "game/core/EventName.h"
#include "game/props/PropSupport.h"

namespace game {

using engine::Node;
using engine::Vec3;
using engine::WaitSeconds;
namespace tween = engine::tween;

namespace {

void traceAttack(const char* kind, const Node& trap) {
    engine::trace::record("setpiece", {{"actor", "AnimEvent"}, {"action", kind}, {"trap", trap.name()}});
}

}  // namespace

// --- Mecha (trap) -----------------------------------------------------------------------------

void Mecha::onCreate() {
    Show(txiao0, true);
    Show(txiao1, false);
}

void Mecha::onTriggerEnter(const engine::Contact& contact) {
    if (!IsPlayerBall(contact)) return;
    Show(txiao0, false);
    Show(txiao1, true);
    // Even odds: a draw of 0.7 sends the blade attack, 0.3 the gun.
    const bool blade = engine::Random::shared().range(0.0f, 1.0f) >= 0.5f;
    EventMgr::Instance().Emit(blade ? EventName::MoveAttack_Dao : EventName::MoveAttack_JiGuan,
                              engine::NodeRef(&node()));
}

// Leaving only swaps the trap's look back; an attack already begun runs on.
void Mecha::onTriggerExit(const engine::Contact& contact) {
    if (!IsPlayerBall(contact)) return;
    Show(txiao0, true);
    Show(txiao1, false);
}

// --- AnimEvent (the giant mecha) --------------------------------------------------------------

void AnimEvent::onCreate() {
    hideAttackParts();
    animator = engine::Ref<engine::Animator>(node().getComponent<engine::Animator>());
    // The callback captures this object, so its id is kept for `onDestroy` to remove it.
    if (animator) attackCallback_ = animator->on("Attack", [this] { Attack(); });
    EventMgr::Instance().AddListener(EventName::MoveAttack_Dao,
                                     event_handler(this, &AnimEvent::MoveAttack_Dao));
    EventMgr::Instance().AddListener(EventName::MoveAttack_JiGuan,
                                     event_handler(this, &AnimEvent::MoveAttack_JiGuan));
}

void AnimEvent::onDestroy() {
    EventMgr::Instance().RemoveListener(EventName::MoveAttack_Dao,
                                        event_handler(this, &AnimEvent::MoveAttack_Dao));
    EventMgr::Instance().RemoveListener(EventName::MoveAttack_JiGuan,
                                        event_handler(this, &AnimEvent::MoveAttack_JiGuan));
    if (animator) animator->removeCallback(attackCallback_);
}

void AnimEvent::onTriggerEnter(const engine::Contact& contact) {
    // The flag gates only the attack sounds; the attacks run with the ball outside as well.
    if (IsPlayerBall(contact)) IsPlayAud = true;
}

void AnimEvent::onTriggerExit(const engine::Contact& contact) {
    if (IsPlayerBall(contact)) IsPlayAud = false;
}

void AnimEvent::hideAttackParts() {
    Show(JiGuan, false);
    Show(Dao, false);
}

void AnimEvent::StartInFo(Vec3 vector3) {
    moveRoutine.stop();
    // Roaming starts on arrival. The flight is kept in `hulan0` so that an attack can kill it.
    hulan0 = tween::move(node(), vector3, 1).onComplete([this] {
        moveRoutine = engine::startRoutine(*this, Move());
    });
}

engine::Routine AnimEvent::Move() {
    // `IsOver` is still false during this pause after an attack, so trap events are ignored and
    // the weapon stays visible until it ends.
    co_await WaitSeconds(kRecover);
    IsOver = true;
    hideAttackParts();
    engine::Random& random = engine::Random::shared();
    for (;;) {
        const int d = random.range(2, 4);  // 2 or 3 seconds
        const Vec3 around = Ball ? Ball->position() : node().position();
        // Up to 100 units away along x and z, and 3 above. With the ball at (10, 0, 20), draws of
        // 0.5 and -0.2 give (60, 3, 0).
        const Vec3 target =
            around + Vec3{random.range(-1.0f, 1.0f) * 100, 3, random.range(-1.0f, 1.0f) * 100};
        // The flight lasts as long as the wait below, so one leg ends as the next begins.
        hulan1 = tween::move(node(), target, static_cast<float>(d)).setEase(engine::Ease::Linear);
        hulan2 = tween::lookAt(node(), target, 0.5f);
        co_await WaitSeconds(static_cast<float>(d));
    }
}

// Returns the trap to attack, or null when the giant is not ready or the payload holds no live
// node. On success the giant is already halted and marked busy.
Node* AnimEvent::beginAttack(const engine::Value& udata, const char* kind) {
    const auto* trap = std::get_if<engine::NodeRef>(&udata);
    if (!IsOver || !trap || !*trap) return nullptr;
    // The routine stops first so it cannot start another leg; the tweens are then killed so they
    // do not pull against the attack's own.
    moveRoutine.stop();
    hulan1.kill();
    hulan2.kill();
    hulan0.kill();
    IsOver = false;
    traceAttack(kind, **trap);
    return trap->get();
}

void AnimEvent::MoveAttack_Dao(const std::string&, const engine::Value& udata) {
    Node* trap = beginAttack(udata, "blade");
    if (!trap) return;
    const float r = engine::Random::shared().range(0.0f, 1.0f);
    const Vec3 at = trap->position();
    // Both aim points lie below the trap along its own up axis. For an upright trap at height 2
    // the giant first faces height 1.1, then strikes at 1.7.
    const Vec3 strikePoint = at - trap->up() * 0.3f;
    node().lookAt(at - trap->up() * 0.9f);
    // Lands 2.5 units to the trap's right or left, at even odds.
    hulan0 = tween::move(node(), r >= 0.5f ? at + trap->right() * 2.5f : at - trap->right() * 2.5f, kJump)
                 .onComplete([this, strikePoint] {
                     // Runs after this method has returned, so `strikePoint` is captured by value.
                     hulan2 = tween::lookAt(node(), strikePoint, kWindUp).onComplete([this] {
                         if (IsPlayAud) PlayClip("Kan");
                         Show(Dao, true);
                         if (animator) animator->setBool("IsAttack", true);
                         moveRoutine = engine::startRoutine(*this, Move());
                     });
                 });
}

void AnimEvent::MoveAttack_JiGuan(const std::string&, const engine::Value& udata) {
    Node* trap = beginAttack(udata, "gun");
    if (!trap) return;
    const Vec3 at = trap->position();
    const Vec3 aimPoint = at + trap->forward();
    // For a trap at the origin facing +z, the giant flies to (0, 1, 8) and then turns to aim back
    // at (0, 0, 1).
    const Vec3 p = at + trap->forward() * 8.0f + trap->up();
    node().lookAt(p);
    hulan0 = tween::move(node(), p, kJump).onComplete([this, at, aimPoint] {
        hulan2 = tween::lookAt(node(), aimPoint, kWindUp).onComplete([this, at] {
            if (IsPlayAud) PlayClip("jiguan");
            // The gun is turned to the trap position saved at the start, before it is shown.
            if (JiGuan) JiGuan->lookAt(at);
            Show(JiGuan, true);
            moveRoutine = engine::startRoutine(*this, Move());
        });
    });
}

// Called by the animator's "Attack" event. Clearing `IsAttack` here undoes what the blade attack
// set.
void AnimEvent::Attack() {
    for (const engine::NodeRef& effect : {dao1, dao2})
        if (auto* particles = effect ? effect->getComponent<engine::ParticleSystem>() : nullptr)
            particles->play();
    if (animator) animator->setBool("IsAttack", false);
}

}  // namespace game
