/*
 * Turns requests such as moving a node or fading a float into filled-in pool entries. Each tween
 * function finds a Tweens service, takes a fresh entry through make and writes the end value and
 * options into it; the target is neither read nor written here. Node tweens go through onNode,
 * float tweens through floatTween, and both link the entry to its node if there is one. Without a
 * service the caller gets an empty handle.
 */
#include "engine/anim/tween_targets.h"

#include <algorithm>

#include "engine/anim/tween_entry.h"
#include "engine/anim/tweens.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"

namespace engine::tween {
namespace {

Tweens* serviceOf(Scene* scene) {
    Tweens* tweens = scene ? scene->service<Tweens>() : nullptr;
    if (!tweens) log::error("tween: the scene has no Tweens service; nothing is animated");
    return tweens;
}

// A tween of kind on no node; entry is null when nothing could be made.
Tween make(Tweens* tweens, TweenKind kind, float duration, TweenEntry*& entry) {
    // Callers test the entry, not the handle, to learn whether there is anything to fill in.
    entry = nullptr;
    if (!tweens) return {};
    Tween handle = tweens->createTween(kind, entry);
    // A negative duration becomes 0; such a tween jumps to its end value and completes the first
    // time it is advanced, whatever its loop count.
    entry->duration = std::max(duration, 0.0f);
    return handle;
}

// setup runs before this returns, and only if an entry was made, so the callers' lambdas can
// capture their arguments by reference.
template <class Setup>
Tween onNode(Node& node, TweenKind kind, float duration, Setup&& setup) {
    TweenEntry* e = nullptr;
    Tween handle = make(serviceOf(&node.scene()), kind, duration, e);
    if (!e) return handle;
    // These three belong together: targetFreed looks at linked and target, and the raw node
    // pointer is valid only while target is.
    e->target = NodeRef(node);
    e->node = &node;
    e->linked = true;
    setup(*e);
    return handle;
}

Tween localAxis(Node& node, int axis, float value, float duration) {
    return onNode(node, TweenKind::LocalAxis, duration, [&](TweenEntry& e) {
        e.axis = static_cast<uint8_t>(axis);
        // axis must be 0, 1 or 2; the other coordinates of the end value stay 0.
        e.to[axis] = value;
    });
}

Tween floatTween(Tweens* tweens, Node* owner, std::function<float()> getter,
                 std::function<void(float)> setter, float end, float duration) {
    TweenEntry* e = nullptr;
    Tween handle = make(tweens, TweenKind::Float, duration, e);
    if (!e) return handle;
    e->getter = std::move(getter);
    e->setter = std::move(setter);
    e->to.x = end;
    // Without an owner linked stays false, so targetFreed never ends this tween.
    if (owner) {
        e->target = NodeRef(*owner);
        e->node = owner;
        e->linked = true;
    }
    return handle;
}

}  // namespace

Tween move(Node& node, Vec3 worldTarget, float duration) {
    return onNode(node, TweenKind::Position, duration, [&](TweenEntry& e) { e.to = worldTarget; });
}

Tween localMove(Node& node, Vec3 localTarget, float duration) {
    return onNode(node, TweenKind::LocalPosition, duration, [&](TweenEntry& e) { e.to = localTarget; });
}

Tween localMoveX(Node& node, float x, float duration) {
    return localAxis(node, 0, x, duration);
}
Tween localMoveY(Node& node, float y, float duration) {
    return localAxis(node, 1, y, duration);
}
Tween localMoveZ(Node& node, float z, float duration) {
    return localAxis(node, 2, z, duration);
}

Tween rotate(Node& node, Vec3 euler, float duration, RotateMode mode) {
    return onNode(node, TweenKind::WorldEuler, duration, [&](TweenEntry& e) {
        // Kept as given, not wrapped, so that with Beyond360 an angle of 360 stays a full turn
        // instead of becoming 0.
        e.to = euler;
        e.rotateMode = mode;
    });
}

Tween localRotate(Node& node, Vec3 euler, float duration, RotateMode mode) {
    return onNode(node, TweenKind::LocalEuler, duration, [&](TweenEntry& e) {
        e.to = euler;
        e.rotateMode = mode;
    });
}

Tween lookAt(Node& node, Vec3 worldPoint, float duration) {
    return onNode(node, TweenKind::LookAt, duration, [&](TweenEntry& e) { e.to = worldPoint; });
}

Tween scale(Node& node, Vec3 target, float duration) {
    return onNode(node, TweenKind::Scale, duration, [&](TweenEntry& e) { e.to = target; });
}

Tween scale(Node& node, float uniform, float duration) {
    return scale(node, Vec3(uniform), duration);
}

Tween shakePosition(Node& node, float duration, Vec3 strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
    // May be null: the lambda using it runs only when onNode found the service and made an entry.
    Tweens* tweens = node.scene().service<Tweens>();
    return onNode(node, TweenKind::Shake, duration, [&](TweenEntry& e) {
        e.to = strength;
        // Out-of-range settings are pulled in, not refused: a vibrato of 0 becomes 1, a randomness
        // of 250 becomes 180.
        e.vibrato = std::max(vibrato, 1);
        e.randomness = std::clamp(randomness, 0.0f, 180.0f);
        e.snapping = snapping;
        e.fadeOut = fadeOut;
        e.ease = Ease::Linear;
        e.seed = tweens->nextSeed();
    });
}

Tween to(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return floatTween(serviceOf(Scene::current()), nullptr, std::move(getter), std::move(setter), end,
                      duration);
}

Tween to(Node& owner, std::function<float()> getter, std::function<void(float)> setter, float end,
         float duration) {
    return floatTween(serviceOf(&owner.scene()), &owner, std::move(getter), std::move(setter), end, duration);
}

Tween fade(Node& owner, std::function<float()> getAlpha, std::function<void(float)> setAlpha, float endAlpha,
           float duration) {
    return to(owner, std::move(getAlpha), std::move(setAlpha), endAlpha, duration);
}

Sequence sequence() {
    Tweens* tweens = serviceOf(Scene::current());
    return tweens ? tweens->createSequence() : Sequence{};
}

}  // namespace engine::tween
