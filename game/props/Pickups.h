#pragma once
// Coins and keys on the course. Each spins about its local y axis until the ball takes it; it
// then sits on the ball, raises the profile's count, shows its toast, lifts its model for 0.15 s
// and goes, announcing itself with "PlayerCollect" for the HUD. The profile is not saved here.
// A taken pickup ignores the ball from then on, so one pickup counts once even if the ball
// leaves and re-enters its trigger during the lift.
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"

namespace game {

class SpinningPickup : public engine::Component {
public:
    engine::NodeRef target;
    float Speed = 2;  // seconds per full turn
    engine::Vec3 curRota{0};

    void onCreate() override;

protected:
    // Marks the pickup taken and remembers the ball; false when it was taken already.
    bool Take(engine::Node& ball);
    // Puts the pickup 1 unit above the ball it was taken by.
    void SitOnBall();
    // Lifts child 0, then destroys the pickup and emits "PlayerCollect" with `what`.
    void LiftAndGo(const char* what);

    bool isGet = false;
};

class GoldCoin : public SpinningPickup {
public:
    void onTriggerEnter(const engine::Contact& contact) override;
};

class Key : public SpinningPickup {
public:
    void onTriggerEnter(const engine::Contact& contact) override;
};

// Opens the short tip of that kind ("GetCion", "GetKey", "GetHp").
void OpenTip(const char* kind);

}  // namespace game
