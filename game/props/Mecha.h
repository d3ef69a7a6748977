#pragma once
// The giant mecha of the sky course and the traps that call it. A trap (`Mecha`) is a trigger
// volume on the course: when the ball rolls in, its calm effect gives way to an alarm and it
// calls the mecha with a blade or a gun attack, even odds. The mecha (`AnimEvent`) roams around
// the ball; when ready it jumps beside the trap, winds up for a second and strikes: the blade
// swings down across the trap (its attack clip calls `Attack` at the blow), the gun fires a beam
// onto it. The shown blade and beam are course hazards: their colliders carry the tag "broken",
// so the ball breaks on them. An attack called while the mecha is not ready is dropped.
#include "engine/anim/routine.h"
#include "engine/anim/routines.h"
#include "engine/anim/tween.h"
#include "engine/base/math.h"
#include "engine/scene/handles.h"
#include "engine/scene/value.h"
#include "game/play/CourseLinks.h"

namespace engine {
class Animator;
}

namespace game {

class Mecha : public engine::Component {
public:
    engine::NodeRef txiao0;  // shown while the ball is outside the trap
    engine::NodeRef txiao1;  // shown while the ball is inside

    void onCreate() override;
    void onTriggerEnter(const engine::Contact& contact) override;
    void onTriggerExit(const engine::Contact& contact) override;
};

class AnimEvent : public MechaLink {
public:
    engine::NodeRef dao1, dao2;  // particle systems of the blade's slash
    engine::Tween hulan0;        // the placing move, and an attack's jump
    engine::Tween hulan1;        // the current roaming move
    engine::Tween hulan2;        // the current roaming turn, and an attack's wind-up turn
    engine::NodeRef JiGuan;      // the gun's beam, shown during the gun attack
    engine::NodeRef Dao;         // the blade, shown during the blade attack
    engine::Ref<engine::Animator> animator;
    engine::RoutineHandle moveRoutine;
    bool IsOver = false;     // ready to attack
    bool IsPlayAud = false;  // the ball is inside the mecha's own trigger, so its attacks are heard

    // Seconds from a placing move or an attack to being ready again; of the jump to a trap and of
    // the wind-up turn.
    static constexpr float kRecover = 3;
    static constexpr float kJump = 0.1f;
    static constexpr float kWindUp = 1;

    void onCreate() override;
    void onDestroy() override;
    void onTriggerEnter(const engine::Contact& contact) override;
    void onTriggerExit(const engine::Contact& contact) override;

    void StartInFo(engine::Vec3 vector3) override;
    void MoveAttack_Dao(const std::string& name, const engine::Value& udata);
    void MoveAttack_JiGuan(const std::string& name, const engine::Value& udata);
    // At the blade clip's blow: the slash effects, and the attack pose ends.
    void Attack();

private:
    // The trap node of an attack call the mecha takes up, with the roaming stopped; null when
    // it is not ready (or the call carries no node).
    engine::Node* beginAttack(const engine::Value& udata, const char* kind);
    void hideAttackParts();
    engine::Routine Move();

    int attackCallback_ = 0;
};

}  // namespace game
