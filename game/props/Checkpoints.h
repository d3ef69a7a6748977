#pragma once
// Checkpoints and the water course's ball-size changers. A checkpoint is taken once and moves the
// course controller's respawn pose above itself: the sky checkpoint `ResetBall` (created by the
// sky controller on every child of a piece's "ResetRoot") also gives a life, saves the profile
// and announces "PlayerCollect" "HP"; the water checkpoint `Resurgence` only moves the pose.
// `BallConversion` shows a spinning copy of the water ball and, when the ball rolls in, hands
// the ball the form change to its size.
#include <cstdint>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"
#include "game/play/CourseLinks.h"

namespace game {

class Player_Ball;

class ResetBall : public CheckpointLink {
public:
    float speed = 300;  // spin of the marker model, degrees per second
    bool isGet = false;

    void onUpdate() override;
    void onTriggerEnter(const engine::Contact& contact) override;
};

class Resurgence : public WaterCheckpointLink {
public:
    bool _isEat = false;

    void onTriggerEnter(const engine::Contact& contact) override;
};

class BallConversion : public FormChangerLink {
public:
    int32_t ballType = 0;  // 0 normal size, 1 small, 2 big
    float speed = 0;       // seconds per full turn of the display model
    bool _isEat = false;
    engine::NodeRef _ball;
    engine::Ref<Player_Ball> _ballController;
    engine::Vec3 curRota{0};

    // Builds (or rebuilds) the display model; the water controller calls it when a run starts.
    void updateBall() override;
    void onTriggerEnter(const engine::Contact& contact) override;
};

}  // namespace game
