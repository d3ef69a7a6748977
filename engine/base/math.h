#pragma once
// Math conventions: left-handed, +Y up, +Z forward, +X right; metres, seconds, degrees.
// Euler angles (x, y, z) rotate about z first, then x, then y: q = qy * qx * qz.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kVectorEpsilon = 1e-5f;

namespace vec3 {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 down{0, -1, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 back{0, 0, -1};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 left{-1, 0, 0};
}  // namespace vec3

inline const Quat kIdentity{1, 0, 0, 0};

// Two vectors are equal when their distance is below 1e-5.
bool approxEqual(Vec3 a, Vec3 b);

Quat fromEuler(Vec3 degrees);
// Euler angles of a rotation, each in [0, 360).
Vec3 toEuler(Quat q);
Quat angleAxis(float degrees, Vec3 axis);
// Rotation that looks along forward with world up (or the given up) as up.
Quat lookRotation(Vec3 forward, Vec3 up = vec3::up);
Quat slerp(Quat a, Quat b, float t);  // t clamped to [0, 1]
Quat slerpUnclamped(Quat a, Quat b, float t);
// Angle in degrees between two rotations.
float angle(Quat a, Quat b);
Quat rotateTowards(Quat from, Quat to, float maxDegrees);

Vec3 forwardOf(Quat q);
Vec3 upOf(Quat q);
Vec3 rightOf(Quat q);

float clamp01(float v);
float lerp(float a, float b, float t);  // t clamped
float lerpUnclamped(float a, float b, float t);
Vec3 lerp(Vec3 a, Vec3 b, float t);  // t clamped
Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t);
float inverseLerp(float a, float b, float v);
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
// Difference b - a wrapped to (-180, 180].
float deltaAngle(float a, float b);
// Lerps an angle the short way round.
float lerpAngle(float a, float b, float t);
// Wraps an angle into [0, 360).
float repeatAngle(float degrees);
// Unsigned angle between two vectors in degrees, [0, 180].
float angle(Vec3 from, Vec3 to);
// Angle from `from` to `to` in degrees, signed by the rotation about `axis` (left-handed).
float signedAngle(Vec3 from, Vec3 to, Vec3 axis);
Vec3 normalized(Vec3 v);  // zero for a (near) zero vector
Vec3 projectOnPlane(Vec3 v, Vec3 planeNormal);
float magnitude(Vec3 v);

}  // namespace engine
