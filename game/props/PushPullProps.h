#pragma once
// Props that push or pull the ball through its rigid body instead of moving a surface: a bumper
// that throws the ball sideways on contact (`Spring`), a launch pad that adds a fixed velocity
// (`Obj_Spring`), a wind zone that blows in gusts or lifts for ever (`Wind`) and a magnet that
// pulls the ball toward its centre (`Magnetic`). Directions are in world space. A velocity change
// is added at once whatever the ball's mass; a continuous force acts for the physics step it is
// applied in, so heavier balls are pushed less.
#include <cstdint>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"

namespace engine {
class Rigidbody;
}

namespace game {

class Spring : public engine::Component {
public:
    float speed = 0;  // strength of the sideways throw, velocity units

    void onContactBegin(const engine::Contact& contact) override;
};

class Obj_Spring : public engine::Component {
public:
    engine::Vec3 addForce{0};  // velocity change added to the ball
    engine::Ref<engine::Rigidbody> _rigidbody;

    void onTriggerEnter(const engine::Contact& contact) override;
};

class Wind : public engine::Component {
public:
    float speed = 0;          // force strength
    bool isGoUp = false;      // updraft: always on, straight up
    float time_interval = 0;  // seconds of calm between gusts
    float time_length = 0;    // seconds of each gust
    float time_interval_cur = 0;
    float time_length_cur = 0;
    bool isCD = true;         // calm
    engine::NodeRef _effect;  // the child "fengfx", the visible wind
    engine::Ref<engine::Rigidbody> _rigidbody;
    int32_t fengClip = 0;

    void onCreate() override;
    void onUpdate() override;
    void onTriggerEnter(const engine::Contact& contact) override;
    void onTriggerStay(const engine::Contact& contact) override;
    void onTriggerExit(const engine::Contact& contact) override;

private:
    void Blow(const engine::Contact& contact);
    void ShowEffect(bool on);
};

class Magnetic : public engine::Component {
public:
    int32_t friction = 500;  // pull per metre of distance from the centre
    engine::NodeRef Dc;      // child 0, the centre

    void onCreate() override;
    void onTriggerEnter(const engine::Contact& contact) override;
    void onTriggerStay(const engine::Contact& contact) override;

private:
    void Pull(const engine::Contact& contact);
};

}  // namespace game
