/*
 * Turns a piece's plan into placed floor samples. The constructor lays a flat curve from the own
 * gate to the next and stores it as a table of points by length; at() interpolates in that table.
 * sample() first places points with swing and height added, then makes a second pass for slopes
 * and banks, because those need the finished neighbours. The section helpers stop at the first
 * section that fits or is not yet reached, so a plan's sections must be in order.
 */
#include "tools/levelgen/centreline.h"

#include <algorithm>
#include <cmath>

namespace levelgen {
namespace {

using engine::Vec2;
using engine::Vec3;

float smoothstep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Vec2 hermite(Vec2 p0, Vec2 t0, Vec2 p1, Vec2 t1, float u) {
    const float u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * t0 + (-2 * u3 + 3 * u2) * p1 + (u3 - u2) * t1;
}

float sectionFraction(const Section& s, float along) {
    return std::clamp((along - s.start) / std::max(s.end - s.start, 1e-3f), 0.0f, 1.0f);
}

// A raised cosine: zero at both ends of the section, the full offset in its middle, half of it at
// a quarter of the way. Its slope is zero at the ends too, so a curve joins its neighbours without
// a kink.
float swing(const PiecePlan& plan, float along) {
    float offset = 0;
    for (const auto& s : plan.sections)
        if (s.kind == "curve" && along > s.start && along < s.end)
            offset += s.offset * (1 - std::cos(2 * engine::kPi * sectionFraction(s, along))) * 0.5f;
    return offset;
}

// A position exactly on a boundary belongs to the later section, and one past the last end stays
// in the last section.
int sectionAt(const PiecePlan& plan, float along) {
    for (std::size_t i = 0; i < plan.sections.size(); ++i)
        if (along < plan.sections[i].end) return static_cast<int>(i);
    return static_cast<int>(plan.sections.size()) - 1;
}

}  // namespace

float sectionHeight(const PiecePlan& plan, float along) {
    float height = 0;
    for (const auto& s : plan.sections) {
        if (along <= s.start) break;
        const float u = sectionFraction(s, along);
        if (s.kind == "ramp") {
            height += s.rise * smoothstep(u);
        } else if (s.kind == "stairs") {
            // For 10 m with a 2 m stepRun there are 5 steps; halfway, floor(2.5) / 5 gives 0.4 of
            // the rise. The 1e-4 keeps rounding from dropping a position on a step's edge to the
            // step below.
            const float steps = std::max(1.0f, std::round((s.end - s.start) / s.stepRun));
            height += s.rise * std::min(1.0f, std::floor(u * steps + 1e-4f) / steps);
        } else if (s.gap > 0) {
            // Take-off edge, hole, landing (lower down after a gap's drop).
            height += (along - s.start) > 8 + s.gap * 0.5f ? s.rise : 0;
        }
    }
    return height;
}

Centreline::Centreline(const GateInFrame& gate, float openingStraight, float closingStraight) {
    const Vec2 start{0, -kGateHalfDepth};
    const float yaw = gate.yaw * engine::kDeg2Rad;
    const Vec2 endDirection{std::sin(yaw), std::cos(yaw)};
    const Vec2 end = Vec2{gate.position.x, gate.position.z} - kGateHalfDepth * endDirection;
    const Vec2 curveStart = start + Vec2{0, openingStraight};
    const Vec2 curveEnd = end - closingStraight * endDirection;
    const float chord = glm::length(curveEnd - curveStart);

    // Dense points of the three parts, then a table by length along them.
    std::vector<Vec2> points;
    // With tangents as long as the chord, a curve that needs no bend comes out as an evenly spaced
    // straight line. The first two parts leave out their last point, as the next part starts
    // there.
    constexpr int kStraightSteps = 40, kCurveSteps = 2000;
    for (int i = 0; i < kStraightSteps; ++i)
        points.push_back(glm::mix(start, curveStart, float(i) / kStraightSteps));
    for (int i = 0; i < kCurveSteps; ++i)
        points.push_back(
            hermite(curveStart, Vec2{0, chord}, curveEnd, endDirection * chord, float(i) / kCurveSteps));
    for (int i = 0; i <= kStraightSteps; ++i)
        points.push_back(glm::mix(curveEnd, end, float(i) / kStraightSteps));

    float along = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) along += glm::length(points[i] - points[i - 1]);
        // The two ends have no outer neighbour, so one is made up along the required heading: the
        // course leaves along +Z and arrives along the gate's yaw.
        const Vec2 next = i + 1 < points.size() ? points[i + 1] : points[i] + endDirection;
        const Vec2 prev = i > 0 ? points[i - 1] : points[i] - Vec2{0, 1};
        const Vec2 d = next - prev;
        table_.push_back({along, points[i], d / std::max(glm::length(d), 1e-6f)});
    }
    length_ = along;
}

Centreline::BasePoint Centreline::at(float along) const {
    along = std::clamp(along, 0.0f, length_);
    const auto it = std::lower_bound(table_.begin(), table_.end(), along,
                                     [](const BasePoint& p, float a) { return p.along < a; });
    if (it == table_.begin()) return *it;
    if (it == table_.end()) return table_.back();
    const BasePoint& a = *(it - 1);
    const BasePoint& b = *it;
    const float t = (along - a.along) / std::max(b.along - a.along, 1e-6f);
    const Vec2 dir = glm::mix(a.direction, b.direction, t);
    return {along, glm::mix(a.position, b.position, t), dir / std::max(glm::length(dir), 1e-6f)};
}

std::vector<PathSample> Centreline::sample(const PiecePlan& plan, float targetHeight, float spacing) const {
    const float middleStart = plan.sections.front().end;
    const float middleEnd = plan.sections.back().start;
    // What the sections leave short of the target height is blended in from the end of the first
    // section to the start of the last. Target 5 with 3 planned leaves 2, of which 1 is added
    // halfway. The plan must have sections, or front() and back() are invalid.
    const float residual = targetHeight - sectionHeight(plan, length_);
    const auto heightAt = [&](float along) {
        return sectionHeight(plan, along) +
               residual * smoothstep((along - middleStart) / std::max(middleEnd - middleStart, 1.0f));
    };

    // Even spacing, plus the edges of every gap so that the hole has exact ends.
    std::vector<float> positions;
    // The spacing is an upper limit: 10 m at 4 gives 4 samples 3.33 m apart, both ends included.
    const int count = std::max(2, static_cast<int>(std::ceil(length_ / spacing)) + 1);
    for (int i = 0; i < count; ++i)
        positions.push_back(
            std::min(length_, static_cast<float>(i) * length_ / static_cast<float>(count - 1)));
    for (const auto& s : plan.sections)
        if (s.gap > 0) positions.insert(positions.end(), {s.start + 8, s.start + 8 + s.gap});
    std::sort(positions.begin(), positions.end());

    std::vector<PathSample> samples;
    for (const float along : positions) {
        const BasePoint base = at(along);
        const Vec2 side{base.direction.y, -base.direction.x};  // right of the heading (+X for +Z)
        const Vec2 flat = base.position + side * swing(plan, along);
        samples.push_back({along, Vec3{flat.x, heightAt(along), flat.y}, Vec3{0}, Vec3{side.x, 0, side.y}, 0,
                           sectionAt(plan, along)});
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Vec3 prev = samples[i > 0 ? i - 1 : i].position;
        const Vec3 next = samples[i + 1 < samples.size() ? i + 1 : i].position;
        PathSample& s = samples[i];
        Vec3 f = next - prev;
        const std::string& kind = plan.sections[static_cast<std::size_t>(s.section)].kind;
        if (kind == "stairs" || kind == "gap") f.y = 0;  // steps and drops keep the floor level
        s.forward = engine::normalized(f);
        const Vec3 flatForward = engine::normalized(Vec3{f.x, 0, f.z});
        s.right = Vec3{flatForward.z, 0, -flatForward.x};
        const Section& sec = plan.sections[static_cast<std::size_t>(s.section)];
        if (sec.kind == "curve" && i > 0 && i + 1 < samples.size()) {
            // Bank toward the inside of the bend: full bank at a 15 m radius.
            const Vec3 a = samples[i - 1].position, b = samples[i + 1].position;
            const float turn =
                engine::signedAngle(Vec3{s.position.x - a.x, 0, s.position.z - a.z},
                                    Vec3{b.x - s.position.x, 0, b.z - s.position.z}, engine::vec3::up);
            // Turn per metre, in radians. A 30 m radius gives 1/30, and times 15 that is half of
            // sec.bank; the sign of the turn picks the side that lifts.
            const float curvature = turn * engine::kDeg2Rad / std::max(glm::length(b - a) * 0.5f, 1e-3f);
            s.roll = std::clamp(curvature * 15.0f, -1.0f, 1.0f) * sec.bank;
        }
    }
    return samples;
}

}  // namespace levelgen
