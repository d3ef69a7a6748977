#include "engine/anim/ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Flash: a snappy arrival for pointers and pulses. It leaves like a cubic ease-out, overshoots the
// end by about 5 % at t = 0.64 and settles back, so the value lands with a small kick:
//   f(t) = 1 + (k + 1) u^3 + k u^2, with u = t - 1 and k = 1.2.
// f(0) = 0 and f(1) = 1 exactly, and the slope at the end is 0.
constexpr float kFlashOvershoot = 1.2f;

float flash(float t) {
    const float u = t - 1.0f;
    return 1.0f + (kFlashOvershoot + 1.0f) * u * u * u + kFlashOvershoot * u * u;
}

float inOutCirc(float t) {
    if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
    const float u = 2.0f * t - 2.0f;
    return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - u * u)) + 1.0f);
}

}  // namespace

float ease(Ease curve, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (t >= 1.0f) return 1.0f;
    switch (curve) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutCirc:
            return inOutCirc(t);
        case Ease::Flash:
            return flash(t);
    }
    return t;
}

}  // namespace engine
