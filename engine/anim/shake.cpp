// Position shake. The shake runs through n = max(2, round(vibrato * duration)) swings: the offset
// moves in straight lines through waypoints w1 .. wn, and wn is zero, so the shake ends on its
// start position. Odd swings head along a random base direction and even swings against it,
// each turned toward a random direction by up to `randomness` degrees (0 gives a clean
// back-and-forth, 180 any direction). Each waypoint is strength * direction per axis,
// shrinking linearly to zero over the shake when it fades out. Directions are drawn only in the
// axes that have a strength, so a flat shake stays flat. Waypoints come from a hash of the
// shake's seed and the swing number, so the same seed shakes the same way; only the two ends of
// the current swing are kept.
#include <cmath>

#include "engine/anim/tween_playback.h"

namespace engine {
namespace {

uint64_t mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Uniform in [0, 1) from a seed, a swing and a stream number.
float unit(uint64_t seed, int swing, int stream) {
    const uint64_t h = mix(seed ^ mix(static_cast<uint64_t>(swing) * 8 + static_cast<uint64_t>(stream)));
    return static_cast<float>(h >> 40) / static_cast<float>(1ull << 24);
}

// A random unit vector within the axes that have a strength.
Vec3 direction(const TweenEntry& e, int swing, int stream) {
    Vec3 d{0};
    for (int a = 0; a < 3; ++a)
        if (e.to[a] != 0) d[a] = unit(e.seed, swing, stream + a) * 2.0f - 1.0f;
    if (magnitude(d) > 1e-3f) return glm::normalize(d);
    for (int a = 0; a < 3; ++a)
        if (e.to[a] != 0) return Vec3(a == 0, a == 1, a == 2);
    return Vec3{0};
}

// Turns a toward b by the given angle (never past b).
Vec3 turnToward(Vec3 a, Vec3 b, float degrees) {
    const float total = angle(a, b);
    if (total < 1e-3f || total > 179.9f) return a;
    const float s = std::min(degrees, total) / total;
    const float omega = total * kDeg2Rad;
    return (std::sin((1 - s) * omega) * a + std::sin(s * omega) * b) / std::sin(omega);
}

int swingCount(const TweenEntry& e) {
    return std::max(2, static_cast<int>(std::lround(static_cast<float>(e.vibrato) * e.duration)));
}

Vec3 waypoint(const TweenEntry& e, int k, int n) {
    if (k <= 0 || k >= n) return Vec3{0};
    const Vec3 heading = k % 2 == 1 ? e.shakeFirst : -e.shakeFirst;
    const float turn = e.randomness * unit(e.seed, k, 3);
    const Vec3 d = turnToward(heading, direction(e, k, 4), turn);
    const float fade = e.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(n) : 1.0f;
    return e.to * d * fade;
}

}  // namespace

Vec3 shakeOffset(TweenEntry& e, float t) {
    const int n = swingCount(e);
    const float along = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(n);
    const int k = std::min(static_cast<int>(along), n - 1);
    if (k != e.shakeSwing) {
        if (e.shakeSwing < 0) e.shakeFirst = direction(e, 0, 0);
        // Swings are usually entered one after the other: the last swing's end is this one's start.
        e.swingFrom = k == e.shakeSwing + 1 ? e.swingTo : waypoint(e, k, n);
        e.swingTo = waypoint(e, k + 1, n);
        e.shakeSwing = k;
    }
    return lerpUnclamped(e.swingFrom, e.swingTo, along - static_cast<float>(k));
}

}  // namespace engine
