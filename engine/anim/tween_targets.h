#pragma once
// Making tweens. Each function creates a tween in the Tweens service of the node's scene (or of
// the current scene for tweens without a node) and returns its handle; the tween reads its start
// value at its first update. Tweens on a node are dropped, without further callbacks, once the
// node is freed at the end of the frame of its destruction. Defaults: out-quad easing (linear for
// shakes), one loop, frame updates, the shortest way for rotations.
//
//   tween::localMoveY(beam, 6, speed).setLoops(-1, LoopType::Yoyo);
//   tween::localRotate(blade, {0, 0, 360}, speed, RotateMode::Beyond360)
//       .setEase(Ease::Linear).setLoops(-1);
//   tween::sequence().append(tween::localMove(knife, end, speed)).append(tween::localMove(knife, start,
//   speed));
#include <functional>

#include "engine/anim/tween.h"
#include "engine/base/math.h"

namespace engine {

class Node;

namespace tween {

Tween move(Node& node, Vec3 worldTarget, float duration);
Tween localMove(Node& node, Vec3 localTarget, float duration);
Tween localMoveX(Node& node, float x, float duration);
Tween localMoveY(Node& node, float y, float duration);
Tween localMoveZ(Node& node, float z, float duration);

// Euler angles in degrees: world rotation, local rotation.
Tween rotate(Node& node, Vec3 euler, float duration, RotateMode mode = RotateMode::Shortest);
Tween localRotate(Node& node, Vec3 euler, float duration, RotateMode mode = RotateMode::Shortest);
// Turns the node to face a world point (world up as up), the short way.
Tween lookAt(Node& node, Vec3 worldPoint, float duration);

// Local scale.
Tween scale(Node& node, Vec3 target, float duration);
Tween scale(Node& node, float uniform, float duration);

// Shakes the local position around where it is when the shake starts and ends back there.
// strength: largest offset per axis; vibrato: swings per second; randomness: how far in degrees
// a swing may turn from straight back; snapping rounds the position to whole units; fadeOut
// shrinks the swings to nothing over the shake.
Tween shakePosition(Node& node, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                    bool snapping = false, bool fadeOut = true);

// Any float. Without a node the tween lives until it completes or is killed; with one it is also
// dropped when that node is freed.
Tween to(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween to(Node& owner, std::function<float()> getter, std::function<void(float)> setter, float end,
         float duration);
// Fades an alpha value of a UI element on the node.
Tween fade(Node& owner, std::function<float()> getAlpha, std::function<void(float)> setAlpha, float endAlpha,
           float duration);

// An empty sequence in the current scene's Tweens service.
Sequence sequence();

}  // namespace tween
}  // namespace engine
