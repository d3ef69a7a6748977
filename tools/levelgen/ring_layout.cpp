/*
 * Places pieces around a closed circle with a wavy height, and expresses one start pose in the
 * frame of another.
 */
#include "tools/levelgen/ring_layout.h"

#include <cmath>
#include <numeric>

namespace levelgen {
namespace {

float heightAt(float theta, const std::vector<HeightWave>& waves) {
    float y = 0;
    // A whole number of cycles brings each wave back to its starting height after a full turn, so
    // the ring closes.
    for (const auto& w : waves) y += w.amplitude * std::sin(static_cast<float>(w.cycles) * theta + w.phase);
    return y;
}

}  // namespace

std::vector<StartPose> ringLayout(const std::vector<float>& chordLengths,
                                  const std::vector<HeightWave>& waves) {
    const float circumference = std::accumulate(chordLengths.begin(), chordLengths.end(), 0.0f);
    const float radius = circumference / (2 * engine::kPi);
    // Subtracted from every height so that the first pose is at the origin whatever the phases.
    const float baseHeight = heightAt(0, waves);
    std::vector<StartPose> poses;
    float along = 0;
    for (const float chord : chordLengths) {
        // The circle starts at the origin heading +Z and bends to the right (+X).
        const float theta = 2 * engine::kPi * along / circumference;
        poses.push_back(
            {{radius * (1 - std::cos(theta)), heightAt(theta, waves) - baseHeight, radius * std::sin(theta)},
             theta * engine::kRad2Deg});
        along += chord;
    }
    return poses;
}

GateInFrame gateInFrame(const StartPose& from, const StartPose& to) {
    const engine::Quat toFrame = engine::angleAxis(-from.yaw, engine::vec3::up);
    // Wraps the turn into -180 to 180: from 350 to 10 gives 200, then 20.
    float yaw = std::fmod(to.yaw - from.yaw + 540.0f, 360.0f) - 180.0f;
    return {toFrame * (to.position - from.position), yaw};
}

}  // namespace levelgen
