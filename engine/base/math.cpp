/*
 * Vector, angle and quaternion helpers on top of glm that take and return angles in degrees.
 * Several degenerate inputs have a fixed result instead of a division by zero: normalized gives
 * the zero vector, lookRotation the identity and inverseLerp 0. The clamped blends limit t and
 * then call their unclamped forms.
 */
#include "engine/base/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool approxEqual(Vec3 a, Vec3 b) {
    return glm::length(a - b) < kVectorEpsilon;
}

Quat angleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(degrees * kDeg2Rad, normalized(axis));
}

Quat fromEuler(Vec3 d) {
    return angleAxis(d.y, vec3::up) * angleAxis(d.x, vec3::right) * angleAxis(d.z, vec3::forward);
}

Vec3 toEuler(Quat q) {
    q = glm::normalize(q);
    // Rotation matrix entries of q = qy * qx * qz; m[col][row] in glm.
    const glm::mat3 m = glm::mat3_cast(q);
    // Column 2 is where +Z ends up, and its y component is -sin(x). The clamp keeps a value
    // rounded past 1 from turning asin into NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Past this limit, within about 0.8 degrees of straight up or down, y and z turn about nearly
    // the same axis and cannot be told apart.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole turn about the vertical into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {repeatAngle(x * kRad2Deg), repeatAngle(y * kRad2Deg), repeatAngle(z * kRad2Deg)};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = normalized(forward);
    if (glm::length(f) < kVectorEpsilon) return kIdentity;
    // The order matters: up × forward gives +X for +Y and +Z, while the reverse would mirror the
    // basis.
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < kVectorEpsilon) {
        // Looking straight up or down: any right vector perpendicular to f serves.
        r = glm::cross(vec3::forward, f);
        // Here f lies along Z, as when the given up does too, and +X is perpendicular to it.
        if (glm::length(r) < kVectorEpsilon) r = vec3::right;
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quat slerpUnclamped(Quat a, Quat b, float t) {
    // q and -q are the same rotation; flipping one sign makes the blend take the shorter arc.
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(glm::slerp(a, b, t));
}

Quat slerp(Quat a, Quat b, float t) {
    return slerpUnclamped(a, b, clamp01(t));
}

float angle(Quat a, Quat b) {
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Angles below about 0.16 degrees read as exactly 0, which rotateTowards tests for before it
    // divides.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    const float total = angle(from, to);
    if (total == 0.0f) return to;
    // With 90 degrees to go and maxDegrees 30, t is 1/3; the min prevents overshooting.
    return slerpUnclamped(from, to, std::min(1.0f, maxDegrees / total));
}

Vec3 forwardOf(Quat q) {
    return q * vec3::forward;
}
Vec3 upOf(Quat q) {
    return q * vec3::up;
}
Vec3 rightOf(Quat q) {
    return q * vec3::right;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
float lerp(float a, float b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}
Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}

float inverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : clamp01((v - a) / (b - a));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 d = target - current;
    const float dist = glm::length(d);
    // The second test matters for a negative maxDelta, where a zero distance would otherwise reach
    // the division.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

float repeatAngle(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -30 becomes 330. A tiny negative such as -1e-6 rounds
    // to 360 in this sum, which the next line turns into 0.
    if (r < 0) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}

float deltaAngle(float a, float b) {
    // From 350 to 10 this gives 20; from 10 to 350 it gives 340, returned as -20.
    float d = repeatAngle(b - a);
    return d > 180.0f ? d - 360.0f : d;
}

float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

float magnitude(Vec3 v) {
    return glm::length(v);
}

Vec3 normalized(Vec3 v) {
    const float len = glm::length(v);
    return len > kVectorEpsilon ? v / len : vec3::zero;
}

float angle(Vec3 from, Vec3 to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    const float unsignedAngle = angle(from, to);
    const Vec3 c = glm::cross(from, to);
    // From +X to -X the cross product is zero, which counts as positive and gives 180.
    const float sign = glm::dot(axis, c) < 0 ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

Vec3 projectOnPlane(Vec3 v, Vec3 n) {
    const float sq = glm::dot(n, n);
    if (sq < 1e-15f) return v;
    // Dividing by the squared length lets n have any length.
    return v - n * (glm::dot(v, n) / sq);
}

}  // namespace engine
