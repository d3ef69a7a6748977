#pragma once
// The ball carriers: a block that shuttles between two points and, in carrier mode, takes the
// ball across a gap (`MoveBlock`), and a flying saucer that lifts the ball, flies it to a far
// point and sets it down (`UFOMove`). For the length of a carry the ball is kinematic and
// follows the carrier on physics-step tweens; the carriers steer the ball's camera through the
// player ball's `IsFreemovingperspective`, `cameraStartPos` and `_cameraRoot`.
#include "engine/anim/tween.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"

namespace game {

class MoveBlock : public engine::Component {
public:
    float speed = 0;              // seconds per leg of the shuttle
    float stopTime = 0;           // pause at each end
    engine::Vec3 EndPosition{0};  // the far end, in the parent's space
    bool IsPlayer = false;        // carrier mode; cleared during and after a carry
    engine::NodeRef Going;        // "go" sign: shown while the block waits at its start
    engine::NodeRef await;        // "wait" sign: shown while it is away
    bool IsMove = false;          // a pick-up may begin
    engine::Vec3 StartPosition{0};
    bool StartBool = false;  // the template's IsPlayer
    engine::Sequence sequence;

    void onCreate() override;
    // Builds and plays the shuttle loop: true starts with the outward leg, false with the return.
    void BallMove(bool isBool);

    void onContactBegin(const engine::Contact& contact) override;
    void onContactStay(const engine::Contact& contact) override;
    void onContactEnd(const engine::Contact& contact) override;

private:
    void TryPickUp(const engine::Contact& contact);
    void Carry();
    void ShowGoing(bool going);

    engine::NodeRef ball_;
};

class UFOMove : public engine::Component {
public:
    float speed = 0;              // seconds of the flight to the far point
    engine::Vec3 EndPosition{0};  // the far point, in the parent's space
    engine::NodeRef Uf;           // child 1, the lifting pad
    engine::Vec3 StartPosition{0};
    engine::Vec3 Uf_StartPosition{0};
    bool IsMoveOver = false;  // false from drop-off until the ball first leaves
    bool IsOver = false;      // false from pick-up until home again
    bool Isbool = false;      // false from that first leaving until home again

    void onCreate() override;
    void onTriggerEnter(const engine::Contact& contact) override;
    void onTriggerExit(const engine::Contact& contact) override;

private:
    void Lift();
    void Flight();
    void SetDown();
    void Release();

    engine::NodeRef ball_;
};

}  // namespace game
