/*
 * Swims a shark between random points around its parent's origin and raises the animator's "GetUp"
 * flag now and then. Each frame steps toward endPos, draws a new point on arrival and re-aims the
 * turn. endPos is in the parent's space, so it is converted to world space for looking.
 */
#include "game/props/Shark.h"

#include "engine/anim/animator.h"
#include "engine/anim/tween_targets.h"
#include "engine/base/random.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/node.h"

namespace game {

void Shark::onCreate() {
    engine::Node* model = node().child(0);
    mAnim = engine::Ref<engine::Animator>(model ? model->getComponent<engine::Animator>() : nullptr);
    pickTarget();
    node().lookAt(node().parent() ? node().parent()->transformPoint(endPos) : endPos);
    IsBool = true;
    engine::Random& random = engine::Random::shared();
    time = static_cast<float>(random.range(10, 50));
    _time = 0;
    speed = static_cast<float>(random.range(3, 6));
}

// The points fill a square: scope 20 allows x and z from -20 to 20. Keeping the present y makes
// the shark swim level.
void Shark::pickTarget() {
    engine::Random& random = engine::Random::shared();
    const float x = random.range(-scope, scope);
    const float z = random.range(-scope, scope);
    endPos = {x, node().localPosition().y, z};
}

void Shark::turnToTarget(float duration) {
    const engine::Node* parent = node().parent();
    // onUpdate calls this every frame, so the previous turn is stopped before a new one starts on
    // the same node.
    turn_.kill();
    turn_ = engine::tween::lookAt(node(), parent ? parent->transformPoint(endPos) : endPos, duration);
}

void Shark::onUpdate() {
    if (!IsBool) return;
    // The field `time` hides the component's clock.
    const float dt = engine::Component::time().deltaTime;
    _time += dt;
    if (_time > time) {
        if (mAnim) mAnim->setBool("GetUp", true);
        // With time at 12, the flag goes up just after 12 s and down just after 14 s, and then a
        // new wait is drawn.
        if (_time > time + 2) {
            if (mAnim) mAnim->setBool("GetUp", false);
            time = static_cast<float>(engine::Random::shared().range(10, 20));
            _time = 0;
        }
    }
    const engine::Vec3 at = engine::moveTowards(node().localPosition(), endPos, speed * dt);
    node().setLocalPosition(at);
    // moveTowards lands exactly on endPos in its last step, so comparing the floats for equality
    // works.
    if (at.x == endPos.x && at.z == endPos.z) pickTarget();
    turnToTarget(0.3f);
}

}  // namespace game
