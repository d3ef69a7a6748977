#pragma once
// The main screen's previews, alike on both courses: the camera swings to a preview pose while a
// shop is open, then the rig (sky-box shop) or the ball model (skin shop) turns slowly.
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"

namespace game {

// Tweens the camera's local position to `cameraLocalPos` and the rig's rotation to `rigEuler`,
// both in 0.5 s; when the rotation ends and `owner` still lives, sets `*turning` (when given).
void PreviewCamera(engine::Node& rig, engine::Node& camera, engine::Vec3 cameraLocalPos,
                   engine::Vec3 rigEuler, const engine::Ref<engine::Component>& owner, bool* turning);

// One frame of the preview turns: the rig about its up axis at 5 degrees per second while
// `turnSky`, the model about its local up axis at 20 degrees per second while `turnBall`.
void PreviewTurns(engine::Node* rig, engine::Node* model, bool turnSky, bool turnBall, float dt);

}  // namespace game
