#include "tools/levelgen/course_plan.h"

#include <algorithm>
#include <cmath>

#include "engine/base/math.h"

namespace levelgen {
namespace {

// Straight run from the own gate before the first module: the ball starts 5 m ahead of the start
// point and needs a moment to get rolling.
constexpr float kOpening = 18;
// Straight run into the next gate, along its heading.
constexpr float kClosing = 14;
// Plain lane before a finale.
constexpr float kRunUp = 16;
// Modules the gentle pieces are made of.
bool gentle(const std::string& kind) {
    return kind == "lane" || kind == "curve" || kind == "ramp" || kind == "halfpipe";
}

const ModuleDef& pickModule(const Definitions& defs, const PiecePlan& plan, const std::string& previous,
                            engine::Random& rng) {
    std::vector<const ModuleDef*> allowed;
    float total = 0;
    for (const auto& m : defs.modules) {
        if (m.minPiece > plan.number || m.kind == previous) continue;
        if (plan.breather && !gentle(m.kind)) continue;
        allowed.push_back(&m);
        total += m.weight;
    }
    if (allowed.empty()) return *defs.module("lane");
    float pick = rng.range(0.0f, total);
    for (const ModuleDef* m : allowed) {
        if (pick <= m->weight) return *m;
        pick -= m->weight;
    }
    return *allowed.back();
}

Section makeSection(const ModuleDef& m, const PiecePlan& plan, float start, engine::Random& rng) {
    Section s;
    s.kind = m.kind;
    s.start = start;
    s.end = start + rng.range(m.length.min, m.length.max);
    s.width = plan.laneWidth;
    if (m.kind == "curve") {
        s.offset = rng.range(m.offset.min, m.offset.max) * (rng.value() < 0.5f ? -1.0f : 1.0f);
        s.bank = m.bank;
    } else if (m.kind == "ramp") {
        s.rise = rng.range(m.rise.min, m.rise.max);
    } else if (m.kind == "bridge") {
        s.width = plan.bridgeWidth;
    } else if (m.kind == "stairs") {
        s.stepRun = m.stepRun;
        const float steps = std::floor((s.end - s.start) / m.stepRun);
        s.rise = -steps * m.stepDrop;
    } else if (m.kind == "halfpipe" || m.kind == "pipe" || m.kind == "turntable") {
        s.radius = m.radius;
        s.width = m.kind == "turntable" ? plan.laneWidth : 2 * m.radius;
    } else if (m.kind == "funnel") {
        s.mouth = m.mouth;
    } else if (m.kind == "gap" || m.kind == "crossing") {
        s.gap = engine::lerp(m.gap.min, m.gap.max, plan.difficulty);
        s.rise = -m.drop;
    }
    // A crossing's hole is crossed on a course prop, which brings its own coins if any.
    s.coins = m.kind != "gap" && m.kind != "stairs" && m.kind != "crossing";
    // Props fill lanes and bridges, and dispensers the top of a climb; breathers keep their slots
    // and the ramp decides how few of them are used.
    s.hazardSlot = m.kind == "lane" || m.kind == "bridge" || (m.kind == "ramp" && s.rise >= 1.5f);
    return s;
}

}  // namespace

PiecePlan pieceOutline(const Definitions& defs, int number, engine::Random& rng) {
    const RampDef& ramp = defs.ramp;
    PiecePlan plan;
    plan.number = number;
    plan.difficulty = static_cast<float>(number - 1) / static_cast<float>(std::max(1, defs.pieces - 1));
    plan.breather = ramp.breatherEvery > 0 && number % ramp.breatherEvery == 0;
    const float jitter = rng.range(0.9f, 1.1f);
    if (number <= 2) {
        // The first two pieces carry the 100, 200 and 300 metre milestones.
        plan.length = ramp.openingLength;
    } else if (plan.breather) {
        plan.length = ramp.shortLength * std::max(1.0f, jitter);
    } else {
        plan.length = std::clamp(engine::lerp(ramp.shortLength, ramp.longLength, plan.difficulty) * jitter,
                                 ramp.shortLength, ramp.longLength);
    }
    const float narrowing = plan.breather ? 0 : plan.difficulty;
    plan.laneWidth = engine::lerp(ramp.wideLane, ramp.narrowLane, narrowing);
    plan.bridgeWidth = engine::lerp(ramp.wideBridge, ramp.narrowBridge, narrowing);
    if (!plan.breather)
        for (const auto& f : defs.finales)
            if (number >= f.minPiece && number % f.every == f.phase % f.every) plan.finale = f.kind;
    return plan;
}

void planSections(const Definitions& defs, PiecePlan& plan, float baseLength, engine::Random& rng) {
    plan.sections.clear();
    const ModuleDef& lane = *defs.module("lane");
    Section opening = makeSection(lane, plan, 0, rng);
    opening.end = kOpening;
    opening.width = std::max(plan.laneWidth, 6.0f);
    opening.hazardSlot = false;
    plan.sections.push_back(opening);

    float finaleLength = 0;
    const FinaleDef* finale = nullptr;
    for (const auto& f : defs.finales)
        if (f.kind == plan.finale) finale = &f, finaleLength = kRunUp + f.length + f.chute;
    const float modulesEnd = baseLength - kClosing - finaleLength;

    float at = kOpening;
    std::string previous = "lane";
    if (const ModuleDef* first = defs.module(plan.firstModule); first && at < modulesEnd) {
        Section s = makeSection(*first, plan, at, rng);
        s.coins = false;
        s.hazardSlot = false;
        previous = s.kind;
        at = s.end;
        plan.sections.push_back(s);
    }
    while (at < modulesEnd) {
        Section s = makeSection(pickModule(defs, plan, previous, rng), plan, at, rng);
        if (s.end > modulesEnd) {
            // The last module is cut to fit; one too short for its shape becomes a plain lane.
            const float minimum = defs.module(s.kind)->length.min;
            if (modulesEnd - at < minimum * 0.8f) s = makeSection(lane, plan, at, rng);
            s.end = modulesEnd;
        }
        previous = s.kind;
        at = s.end;
        plan.sections.push_back(s);
    }
    if (finale) {
        // A sprint pushes along the camera's heading: a clear straight run-up lines the camera up
        // with the finale, whatever the ball dodged before it.
        Section runUp = makeSection(lane, plan, at, rng);
        runUp.end = at + kRunUp;
        runUp.hazardSlot = false;
        plan.sections.push_back(runUp);
        at = runUp.end;
        Section f;
        f.kind = finale->kind;
        f.start = at;
        f.end = at + finale->length;
        f.radius = finale->radius;
        f.width = finale->kind == "spin" ? 2 * finale->radius : 5;
        plan.sections.push_back(f);
        at = f.end;
        if (finale->chute > 0) {
            // The finale's last push throws the ball on at tens of metres a second, off the
            // floor of a spin: a closed chute whose roof comes down brings it back to the floor.
            Section chute = f;
            chute.kind = "chute";
            chute.start = at;
            chute.end = at + finale->chute;
            plan.sections.push_back(chute);
            at = chute.end;
        }
    }
    Section closing = makeSection(lane, plan, at, rng);
    closing.end = baseLength;
    closing.width = 6;
    closing.coins = false;
    closing.hazardSlot = false;
    plan.sections.push_back(closing);
}

}  // namespace levelgen
