#pragma once
// The timed hazards of the course: swinging axe, rotating blade, sliding knife, moving laser,
// electric field, nail trap, hydraulic press, hammer and switched spinner. Each records its pose
// when created and then runs for ever on tweens and wait routines; none stops its own tweens or
// routines, they end with the node. The hazards do not kill: their moving parts carry colliders
// whose tag ("broken" or "Collision_obstacle") the template chooses, and the ball reacts to that.
//
// A proximity zone is a trigger collider on the hazard's own node. One-shot strike sounds play
// only while the ball is in the zone (`IsPlayAud`); looped sounds run while the ball is inside
// and keep the effect slot they were given to stop it again.
#include <cstdint>

#include "engine/anim/routine.h"
#include "engine/anim/tween.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"

namespace game {

using engine::Vec3;

// Base of the hazards whose zone only raises and lowers `IsPlayAud`.
class ProximityZone : public engine::Component {
public:
    bool IsPlayAud = false;

    void onTriggerEnter(const engine::Contact& contact) override;
    void onTriggerExit(const engine::Contact& contact) override;
};

class Axe : public ProximityZone {
public:
    float times = 0;
    float _times = 0;
    engine::NodeRef Axe_;
    Vec3 StrRos{0};

    void onCreate() override;

private:
    engine::Routine _Start();
    engine::Routine Move();
};

class Blade : public engine::Component {
public:
    bool IsSun = false;
    float Speed = 0;
    engine::NodeRef Blade_;
    int32_t audint = 0;

    void onCreate() override;
    void onTriggerEnter(const engine::Contact& contact) override;
    void onTriggerExit(const engine::Contact& contact) override;
};

class Knife : public engine::Component {
public:
    float speed = 0;
    Vec3 EndPosition{0};
    Vec3 StartPosition{0};
    Vec3 curRota{0};
    engine::Sequence sequence;

    void onCreate() override;

private:
    void BallMove();
};

class Laser : public engine::Component {
public:
    float Speed = 0;
    engine::NodeRef Laser_;
    engine::Sequence sequence;
    int32_t Aud_int = 0;

    void onCreate() override;
    void onTriggerEnter(const engine::Contact& contact) override;
    void onTriggerExit(const engine::Contact& contact) override;
};

class ElectricShock : public ProximityZone {
public:
    float times = 0;
    float times_ = 0;
    engine::NodeRef tf;
    engine::NodeRef dian;

    void onCreate() override;

private:
    engine::Routine _Start();
    engine::Routine Move();
};

class NailProp : public engine::Component {
public:
    float times = 0;
    float _times = 0;
    float Speettimes = 0;
    int32_t MoveType = 0;
    engine::NodeRef Nail;

    void onCreate() override;

private:
    engine::Routine _Start();
    engine::Routine Move_0();
    engine::Routine Move_1();
    engine::Routine Move_2();
};

class Hydropress : public ProximityZone {
public:
    engine::NodeRef JiaYa_1;
    Vec3 startPos{0};

    void onCreate() override;

private:
    engine::Routine Move();
};

class Hammer : public engine::Component {
public:
    float Speed = 2;
    float MaxRota = 45;
    bool IsRevolution = false;
    Vec3 curRota{0};

    void onCreate() override;
};

class Spin : public engine::Component {
public:
    float times = 0;
    float times_ = 0;
    float _times = 0;
    engine::NodeRef switchedPart;
    int32_t Aud_int = 0;
    bool IsPlayAud = false;
    bool IsPlayAud_1 = false;

    void onCreate() override;
    void onTriggerEnter(const engine::Contact& contact) override;
    void onTriggerExit(const engine::Contact& contact) override;

private:
    engine::Routine _Start();
    engine::Routine Move();
};

}  // namespace game
