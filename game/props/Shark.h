#pragma once
// The water course's shark (child 0 of the water root's "SharkRoot"): patrols a square around its
// parent's origin at a drawn speed, turning toward each target, and surfaces for two seconds now
// and then ("GetUp" on the animator of its child 0). While the water controller has cleared
// `IsBool` it does nothing by itself; set again, it swims on toward its old target.
#include "engine/anim/tween.h"
#include "engine/base/math.h"
#include "engine/scene/handles.h"
#include "game/play/CourseLinks.h"

namespace engine {
class Animator;
}

namespace game {

class Shark : public SharkLink {
public:
    engine::Vec3 endPos{0};  // patrol target, in the parent's space
    float speed = 0;         // units per second
    float scope = 100;       // half-width of the patrol square
    float time = 0;          // seconds from the last surfacing to the next
    float _time = 0;         // seconds since the last surfacing
    engine::Ref<engine::Animator> mAnim;

    void onCreate() override;
    void onUpdate() override;

private:
    void pickTarget();
    void turnToTarget(float duration);

    engine::Tween turn_;
};

}  // namespace game
