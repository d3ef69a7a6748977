/*
 * Lays out the markers of a piece, in two groups with separate piece limits. A turntable's zones
 * come first and claim their stretch of course, then the progress markers are placed, and the
 * early and late zones fill what the turntable left. A piece outside both limits gets the bare
 * node.
 */
#include "tools/levelgen/markers.h"

#include <algorithm>
#include <string>

#include "tools/levelgen/piece_parts.h"

namespace levelgen {
namespace {

using engine::Vec3;

// The death zones hang this far under the floor, well above the catch planes and kill volume.
constexpr float kZoneDepth = 8;
constexpr float kZoneWidth = 30;
constexpr float kZoneTile = 24;
// Size of the markers' own trigger boxes in their templates.
constexpr Vec3 kTestEventBox{8, 6, 1};
constexpr Vec3 kTextDieBox{8, 6, 8};

// Drops the slope, so markers stand upright and zones lie level on ramps.
Vec3 flatForward(const PathSample& s) {
    return engine::normalized(Vec3{s.forward.x, 0, s.forward.z});
}

// Death-zone tiles of one name under the course from `from` to `to` metres along it.
void addZones(Json& markers, const std::string& name, const std::vector<PathSample>& samples, float from,
              float to) {
    // Also drops reversed stretches, which the clamping around a turntable produces.
    if (to - from < 1) return;
    // Rounds to the nearest count and then stretches the tiles to fit: 60 m gives three of 20 m,
    // 30 m gives one of 30 m.
    const int tiles = std::max(1, static_cast<int>((to - from) / kZoneTile + 0.5f));
    const float length = (to - from) / static_cast<float>(tiles);
    for (int i = 0; i < tiles; ++i) {
        const PathSample& s = sampleAt(samples, from + length * (static_cast<float>(i) + 0.5f));
        Json zone =
            placed("Props/TextDie", name, s.position - Vec3{0, kZoneDepth, 0}, eulerAlong(flatForward(s)));
        // The added metre makes neighbouring tiles overlap, so that a bend opens less of a gap
        // between them.
        zone["scale"] = vec(Vec3{kZoneWidth / kTextDieBox.x, 1, (length + 1) / kTextDieBox.z});
        addChild(markers, std::move(zone));
    }
}

}  // namespace

Json buildMarkers(const PiecePlan& plan, const std::vector<PathSample>& samples) {
    Json markers = node("Markers", Vec3{0});
    // Needs at least one sample.
    const float length = samples.back().along;
    const auto turntable = std::find_if(plan.sections.begin(), plan.sections.end(),
                                        [](const Section& s) { return s.kind == "turntable"; });
    const bool turntableMarked = plan.number <= kMarkedTurntablePieces && turntable != plan.sections.end();
    if (plan.number > kMarkedPieces && !turntableMarked) return markers;

    // Stretches the turntable's zones take, which the early and late zones leave out.
    float skipFrom = length, skipTo = length;
    if (turntableMarked) {
        // The turntable must not be the last section, since the one after it is read below.
        const auto after = turntable + 1;
        // Without a second section after the turntable, "text3" covers what remains of the first
        // beyond 24 m.
        const auto next = after + 1 < plan.sections.end() ? after + 1 : after;
        skipFrom = turntable->start;
        skipTo = next->end;
        addZones(markers, "text1", samples, turntable->start, turntable->end);
        addZones(markers, "text2", samples, after->start, std::min(after->end, after->start + kZoneTile));
        addZones(markers, "text3", samples, std::min(after->end, after->start + kZoneTile), next->end);
    }
    if (plan.number > kMarkedPieces) return markers;

    // Sevenths keep markers off both ends: a 140 m course has them at 20, 40 and so on to 120.
    for (int k = 1; k <= 6; ++k) {
        const PathSample& s = sampleAt(samples, length * static_cast<float>(k) / 7);
        const float width = plan.sections[static_cast<std::size_t>(s.section)].width;
        Json cube =
            placed("Props/TestEvent", "Cube" + std::to_string(k), s.position, eulerAlong(flatForward(s)));
        // Reaches 2 m past the lane on either side: a 6 m lane gives 10 / 8 = 1.25.
        cube["scale"] = vec(Vec3{(width + 4) / kTestEventBox.x, 1, 1});
        addChild(markers, std::move(cube));
    }
    const float half = length * 0.5f;
    // Splits a stretch into the parts before and after the turntable's. With 40 to 80 taken on a
    // 100 m course, "text5" covers 0 to 40 and "text4" 80 to 100. Without a turntable the second
    // part is empty.
    const auto outsideTurntable = [&](const std::string& name, float from, float to) {
        addZones(markers, name, samples, from, std::min(to, skipFrom));
        addZones(markers, name, samples, std::max(from, skipTo), to);
    };
    outsideTurntable("text5", 0, half);
    outsideTurntable("text4", half, length);
    return markers;
}

}  // namespace levelgen
