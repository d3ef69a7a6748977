#pragma once
// Conversions between the engine's glm types and Bullet's. Both use the same component formulas,
// so values carry over unchanged.
#include <btBulletDynamicsCommon.h>

#include "engine/base/math.h"

namespace engine {

inline btVector3 toBullet(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBullet(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 fromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat fromBullet(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

}  // namespace engine
