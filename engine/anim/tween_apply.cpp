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

// Beyond-360 turns nearly always change one Euler angle (a spin about one axis). Then the
// rotation qy * qx * qz is a fixed part, one turning factor and another fixed part, kept in qFrom
// and qTo: an update costs one sine and cosine instead of three.
constexpr uint8_t kSeveralAxes = 3;

void prepareEulerTurn(TweenEntry& e) {
    int changing = 0;
    for (int a = 0; a < 3; ++a)
        if (e.from[a] != e.to[a]) {
            ++changing;
            e.axis = static_cast<uint8_t>(a);
        }
    if (changing != 1) {
        e.axis = kSeveralAxes;
        return;
    }
    const Quat qx = angleAxis(e.from.x, vec3::right), qy = angleAxis(e.from.y, vec3::up),
               qz = angleAxis(e.from.z, vec3::forward);
    e.qFrom = e.axis == 0 ? qy : e.axis == 1 ? kIdentity : qy * qx;
    e.qTo = e.axis == 0 ? qz : e.axis == 1 ? qx * qz : kIdentity;
}

Quat eulerTurn(const TweenEntry& e, float p) {
    const Vec3 euler = lerpUnclamped(e.from, e.to, p);
    if (e.axis == kSeveralAxes) return fromEuler(euler);
    static constexpr Vec3 axes[3] = {vec3::right, vec3::up, vec3::forward};
    return e.qFrom * glm::angleAxis(euler[e.axis] * kDeg2Rad, axes[e.axis]) * e.qTo;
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
        case TweenKind::WorldEuler: {
            const bool local = e.kind == TweenKind::LocalEuler;
            e.from = local ? n->localEulerAngles() : n->eulerAngles();
            if (e.rotateMode == RotateMode::Beyond360) {
                prepareEulerTurn(e);
            } else {
                e.qFrom = local ? n->localRotation() : n->rotation();
                e.qTo = fromEuler(e.to);
                prepareArc(e);
            }
            break;
        }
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
                n->setLocalRotation(eulerTurn(e, p));
            else
                n->setLocalRotation(alongArc(e, p));
            break;
        case TweenKind::WorldEuler:
            if (e.rotateMode == RotateMode::Beyond360)
                n->setRotation(eulerTurn(e, p));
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
