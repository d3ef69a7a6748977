/*
 * Moves the preview camera with two half-second tweens, then turns the rig or model a little each
 * frame in proportion to dt.
 */
#include "game/play/CoursePreview.h"

#include "engine/anim/tween_targets.h"
#include "engine/scene/node.h"

namespace game {

void PreviewCamera(engine::Node& rig, engine::Node& camera, engine::Vec3 cameraLocalPos,
                   engine::Vec3 rigEuler, const engine::Ref<engine::Component>& owner, bool* turning) {
    engine::tween::localMove(camera, cameraLocalPos, 0.5f);
    auto turn = engine::tween::rotate(rig, rigEuler, 0.5f);
    if (turning)
        turn.onComplete([owner, turning] {
            // The flag can be a member of the owner, as in CourseController, and must not be
            // written once that is gone.
            if (owner) *turning = true;
        });
}

void PreviewTurns(engine::Node* rig, engine::Node* model, bool turnSky, bool turnBall, float dt) {
    if (turnSky && rig) rig->rotate({0, 5 * dt, 0});
    if (turnBall && model) model->rotate({0, 20 * dt, 0});
}

}  // namespace game
