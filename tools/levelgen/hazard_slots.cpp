/*
 * Spreads slots along the sections and fills some of them with props until a weight budget runs
 * out. Slots are visited in section order, and each filled one leaves a zone that spaces out the
 * slots after it. A slot node is written even when it stays empty. Filling, choice, phase and side
 * all draw from one stream, so an added or removed draw changes what follows in the piece.
 */
#include "tools/levelgen/hazard_slots.h"

#include <algorithm>
#include <cmath>

#include "engine/base/math.h"

#include "tools/levelgen/piece_parts.h"

namespace levelgen {
namespace {

using engine::Vec3;

// Slots on a long lane stand this far apart, and this far from the section's ends.
constexpr float kSlotSpacing = 15;
constexpr float kSlotMargin = 6;
// Slots of neighbouring sections can stand closer: the nearer of two is left empty, since the
// ball could not line up for the second after passing the first.
constexpr float kFilledApart = 10;
// The catch plane under props whose loose parts leave the course.
constexpr float kCatchDepth = 24;
constexpr Vec3 kCatchSize{40, 1, 60};

// Points into the plan's sections, so it is valid only while that plan lives and its section list
// is unchanged.
struct Spot {
    float along;
    const Section* section;
};

std::vector<Spot> slotSpots(const PiecePlan& plan) {
    std::vector<Spot> spots;
    for (const auto& s : plan.sections) {
        if (!s.hazardSlot) continue;
        const float length = s.end - s.start;
        if (s.kind == "ramp") {
            // The top of a climb, where a dispenser's balls roll down toward the ball.
            spots.push_back({s.end - 3, &s});
            continue;
        }
        // A 40 m section gives (40 - 12) / 15 = 1.87, cut to 1, plus 1, so two slots, at 10 m and
        // 30 m. Below 27 m there is a single slot in the middle.
        const int count = std::max(1, static_cast<int>((length - 2 * kSlotMargin) / kSlotSpacing) + 1);
        for (int i = 0; i < count; ++i)
            spots.push_back(
                {s.start + length * (static_cast<float>(i) + 0.5f) / static_cast<float>(count), &s});
    }
    return spots;
}

// Field values of one placement: the tuning between its easy and hard ends by the difficulty,
// the phase drawn at random so that neighbours run out of step.
Json placementFields(const HazardProp& prop, float difficulty, engine::Random& rng) {
    Json fields = Json::object();
    if (prop.tuning.is_object())
        for (auto c = prop.tuning.begin(); c != prop.tuning.end(); ++c)
            for (auto f = c.value().begin(); f != c.value().end(); ++f)
                fields[c.key()][f.key()] = std::round(engine::lerp(f.value()[0].get<float>(),
                                                                   f.value()[1].get<float>(), difficulty) *
                                                      100) /
                                           100;
    if (prop.phase.is_object())
        for (auto c = prop.phase.begin(); c != prop.phase.end(); ++c)
            for (auto f = c.value().begin(); f != c.value().end(); ++f)
                fields[c.key()][f.key()] =
                    std::round(rng.range(f.value()[0].get<float>(), f.value()[1].get<float>()) * 100) / 100;
    return fields;
}

// "across" stretches or shrinks x alone: width 6, extra 0.4 and a prop 4 across give 1.6.
// "uniform" only shrinks, on all axes: width 3 gives 0.75, width 6 stays at 1.
Vec3 spanScale(const HazardProp& prop, float width) {
    if (prop.span == "across") return {(width + prop.spanExtra) / prop.across, 1, 1};
    if (prop.span == "uniform") return Vec3(std::min(1.0f, width / prop.across));
    return Vec3(1);
}

}  // namespace

// Centred props use no draw for their place, side props use one for the side, and piles use one
// for each member.
Json mountProp(const HazardProp& prop, float width, float difficulty, engine::Random& rng) {
    const Vec3 scale = spanScale(prop, width);
    const Vec3 euler{0, prop.yaw, 0};
    // Drawn once for the placement, so the members of a pile share the same phase.
    const Json fields = placementFields(prop, difficulty, rng);
    const auto one = [&](const std::string& name, Vec3 at) {
        Json n = placed("Props/" + prop.name, name, at, euler);
        if (!engine::approxEqual(scale, Vec3(1))) n["scale"] = vec(scale);
        if (!fields.empty()) n["fields"] = fields;
        return n;
    };
    if (prop.cluster > 0) {
        // A loose pile across the lane, staggered so that the ball meets it, not a wall.
        Json pile = node(prop.name + "Pile", Vec3{0});
        // Keeps 0.2 m free at each edge for unscaled props. Width 6 with props 1 across leaves
        // 4.6, so three of them stand at -2.3, 0 and 2.3.
        const float usable = width - prop.across - 0.4f;
        for (int i = 0; i < prop.cluster; ++i) {
            // A single prop takes the middle, which also avoids dividing by zero.
            const float t =
                prop.cluster > 1 ? static_cast<float>(i) / static_cast<float>(prop.cluster - 1) : 0.5f;
            addChild(pile, one(prop.name + std::to_string(i),
                               Vec3{(t - 0.5f) * usable, prop.height,
                                    (i % 2 ? 1.0f : -1.0f) * rng.range(0.3f, 1.2f)}));
        }
        return pile;
    }
    float lateral = 0;
    if (prop.side) {
        // The distance from the lane's centre to the prop's when it stands by the edge: width 6,
        // size 1 and no inset give 3 - 0.5 - 0.1 = 2.4. A positive inset moves it further out.
        const float room = width * 0.5f - prop.across * scale.x * 0.5f + prop.wallInset - 0.1f;
        // A prop too wide for the lane ends up in the centre instead of crossing to the other
        // side.
        lateral = std::max(0.0f, room) * (rng.value() < 0.5f ? -1.0f : 1.0f);
    }
    return one(prop.name, Vec3{lateral, prop.height, 0});
}

namespace {

// A weighted draw among the props that suit the section, are not too heavy and can still be paid
// for. Returns null, without drawing, when none fit.
const HazardProp* pickProp(const Definitions& defs, const Section& section, float heaviest, float budget,
                           engine::Random& rng) {
    std::vector<const HazardProp*> fits;
    std::vector<float> odds;
    float total = 0;
    for (const auto& p : defs.hazards) {
        if (!p.suits(section.kind, section.width) || p.weight > heaviest || p.weight > budget + 1e-3f)
            continue;
        // Props near the weight the difficulty calls for are the likeliest.
        const float target = heaviest * 0.75f;
        // With `heaviest` 0.8 the target is 0.6: a prop of weight 0.6 gets odds of 6.67, one of
        // 0.25 gets 2. The 0.15 keeps an exact match finite.
        const float o = 1 / (0.15f + std::abs(p.weight - target));
        fits.push_back(&p);
        odds.push_back(o);
        total += o;
    }
    if (fits.empty()) return nullptr;
    // Walks through the odds, taking each off the number drawn until it falls within one.
    float pick = rng.range(0.0f, total);
    for (std::size_t i = 0; i < fits.size(); ++i) {
        if (pick <= odds[i]) return fits[i];
        pick -= odds[i];
    }
    // Reached only when rounding leaves a remainder after the last prop.
    return fits.back();
}

}  // namespace

HazardLayout buildHazardSlots(const Definitions& defs, const PiecePlan& plan,
                              const std::vector<PathSample>& samples, engine::Random& rng) {
    const HazardRamp& ramp = defs.hazardRamp;
    HazardLayout layout{node("Slots", Vec3{0}), {}};
    // Before the ramp's first piece, or without props, the slots are still laid out but stay
    // empty.
    const bool armed = plan.number >= ramp.firstPiece && !defs.hazards.empty();
    float budget = engine::lerp(ramp.budget.min, ramp.budget.max, plan.difficulty);
    float heaviest = engine::lerp(ramp.heaviest.min, ramp.heaviest.max, plan.difficulty);
    // A breather lowers both limits, so it holds fewer and lighter props than its difficulty alone
    // would allow.
    if (plan.breather) {
        budget *= ramp.breatherBudget;
        heaviest = std::min(heaviest, ramp.breatherHeaviest);
    }
    const float fill = engine::lerp(ramp.fill.min, ramp.fill.max, plan.difficulty);

    int index = 0;
    for (const Spot& spot : slotSpots(plan)) {
        const PathSample& at = sampleAt(samples, spot.along);
        Json slot = node("HazardSlot" + std::to_string(index++), at.position, eulerAlong(at.forward));
        slot["meta"] = Json{{"width", spot.section->width},
                            {"kind", spot.section->kind},
                            {"difficulty", plan.difficulty},
                            {"along", at.along}};
        // Measured from the last filled slot, not the last slot, and it relies on slots coming in
        // ascending order. With a zone at 57 m, a slot at 66 m stays empty.
        const bool crowded = !layout.zones.empty() && at.along - layout.zones.back().along < kFilledApart;
        // The fill draw comes before the crowding test, so a crowded slot uses up a number too. An
        // unarmed piece or a spent budget draws nothing.
        const bool use = armed && budget > 0.05f && rng.value() < fill && !crowded;
        if (const HazardProp* prop = use ? pickProp(defs, *spot.section, heaviest, budget, rng) : nullptr) {
            budget -= prop->weight;
            addChild(slot, mountProp(*prop, spot.section->width, plan.difficulty, rng));
            if (prop->catchPlane) {
                Json plane = solidBox("DeadCollider", "DeadCollider", Vec3{0, -kCatchDepth, 0}, Vec3{0},
                                      kCatchSize, "");
                plane["components"].erase(0);  // caught, not seen
                addChild(slot, std::move(plane));
            }
            // The zone reaches a metre beyond the prop at either end: a prop 4 m along gets a half
            // depth of 3.
            layout.zones.push_back({prop->name, at.along, prop->along * 0.5f + 1.0f, spot.section->width,
                                    prop->lethal, at.position});
        }
        addChild(layout.slots, std::move(slot));
    }
    return layout;
}

// Starts as an array, so a piece without hazards gets an empty list and not null.
Json zonesMeta(const std::vector<HazardZone>& zones) {
    Json list = Json::array();
    for (const auto& z : zones)
        list.push_back(Json{{"prop", z.prop},
                            {"position", vec(z.position)},
                            {"along", z.along},
                            {"halfDepth", z.halfDepth},
                            {"width", z.width},
                            {"lethal", z.lethal}});
    return list;
}

}  // namespace levelgen
