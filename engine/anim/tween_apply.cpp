#include <algorithm>
#include <cmath>

#include "engine/anim/tween_playback.h"
#include "engine/scene/node.h"

namespace engine {
namespace {

// Spherical interpolation from qFrom to qTo with its angle worked out once when the tween starts:
// the update then costs two sines instead of an arc cosine and three sines.
void prepareArc(TweenEntry& e) {
    float cosine = glm::dot(e.qFrom, e.qTo);
    if (cosine < 0) {
        e.qTo = -e.qTo;
        cosine = -cosine;
    }
    e.arc = std::acos(std::min(cosine, 1.0f));
    e.arcInvSin = cosine > 0.9995f ? 0.0f : 1.0f / std::sin(e.arc);
}

Quat alongArc(const TweenEntry& e, float p) {
    if (e.arcInvSin == 0) return glm::normalize(e.qFrom * (1 - p) + e.qTo * p);
    const float a = std::sin((1 - p) * e.arc) * e.arcInvSin;
    const float b = std::sin(p * e.arc) * e.arcInvSin;
    return e.qFrom * a + e.qTo * b;
}

}  // namespace

void beginTween(TweenEntry& e) {
    Node* n = e.node;
    switch (e.kind) {
        case TweenKind::Position:
            e.from = n->position();
            break;
        case TweenKind::LocalPosition:
        case TweenKind::Shake:
            e.from = n->localPosition();
            break;
        case TweenKind::LocalAxis:
            e.from[e.axis] = n->localPosition()[e.axis];
            break;
        case TweenKind::LocalEuler:
            e.from = n->localEulerAngles();
            e.qFrom = n->localRotation();
            e.qTo = fromEuler(e.to);
            prepareArc(e);
            break;
        case TweenKind::WorldEuler:
            e.from = n->eulerAngles();
            e.qFrom = n->rotation();
            e.qTo = fromEuler(e.to);
            prepareArc(e);
            break;
        case TweenKind::LookAt: {
            e.qFrom = n->rotation();
            const Vec3 direction = e.to - n->position();
            // Standing on the point there is no direction to turn to: stay as it is.
            e.qTo = magnitude(direction) < kVectorEpsilon ? e.qFrom : lookRotation(direction);
            prepareArc(e);
            break;
        }
        case TweenKind::Scale:
            e.from = n->localScale();
            break;
        case TweenKind::Float:
            e.from.x = e.getter ? e.getter() : 0.0f;
            break;
        case TweenKind::Sequence:
            break;
    }
}

void applyProgress(TweenEntry& e, float p) {
    Node* n = e.node;
    switch (e.kind) {
        case TweenKind::Position:
            n->setPosition(lerpUnclamped(e.from, e.to, p));
            break;
        case TweenKind::LocalPosition:
            n->setLocalPosition(lerpUnclamped(e.from, e.to, p));
            break;
        case TweenKind::LocalAxis: {
            Vec3 local = n->localPosition();
            local[e.axis] = lerpUnclamped(e.from[e.axis], e.to[e.axis], p);
            n->setLocalPosition(local);
            break;
        }
        case TweenKind::LocalEuler:
            if (e.rotateMode == RotateMode::Beyond360)
                n->setLocalEulerAngles(lerpUnclamped(e.from, e.to, p));
            else
                n->setLocalRotation(alongArc(e, p));
            break;
        case TweenKind::WorldEuler:
            if (e.rotateMode == RotateMode::Beyond360)
                n->setEulerAngles(lerpUnclamped(e.from, e.to, p));
            else
                n->setRotation(alongArc(e, p));
            break;
        case TweenKind::LookAt:
            n->setRotation(alongArc(e, p));
            break;
        case TweenKind::Scale:
            n->setLocalScale(lerpUnclamped(e.from, e.to, p));
            break;
        case TweenKind::Float:
            if (e.setter) e.setter(lerpUnclamped(e.from.x, e.to.x, p));
            break;
        case TweenKind::Shake: {
            Vec3 position = e.from + shakeOffset(e, p);
            if (e.snapping) position = glm::round(position);
            n->setLocalPosition(position);
            break;
        }
        case TweenKind::Sequence:
            break;
    }
}

}  // namespace engine
