#include "tools/levelgen/mover_slots.h"

#include <algorithm>
#include <cmath>

#include "engine/base/math.h"
#include "tools/levelgen/piece_parts.h"

namespace levelgen {
namespace {

using engine::Vec3;

// A crossing's hole begins this far into the section.
constexpr float kTakeOff = 8;
// Metres of lane a lane prop occupies, half on each side of its slot, and the room it keeps
// from a hazard's stretch.
constexpr float kBumperHalf = 7.5f, kSeesawHalf = 5.5f, kMagnetHalf = 4.5f, kGustHalf = 6.5f;
constexpr float kHazardRoom = 3;
// The launch pad's push: up, and along the course.
constexpr Vec3 kLaunch{0, 6, 4};
// The fan of a gusty bridge stands this far to one side, so its push runs across the bridge.
constexpr float kFanOffset = 10;

float halfDepth(const std::string& kind) {
    if (kind == "bumpers") return kBumperHalf;
    if (kind == "seesaw") return kSeesawHalf;
    if (kind == "magnet") return kMagnetHalf;
    return kGustHalf;
}

// Placement fields between the kind's easy and hard ends by the difficulty; integer ends give
// an integer field.
Json tunedFields(const MoverKind& kind, float difficulty) {
    Json fields = Json::object();
    for (auto c = kind.tuning.begin(); c != kind.tuning.end(); ++c)
        for (auto f = c.value().begin(); f != c.value().end(); ++f) {
            const float v = engine::lerp(f.value()[0].get<float>(), f.value()[1].get<float>(), difficulty);
            if (f.value()[0].is_number_integer() && f.value()[1].is_number_integer())
                fields[c.key()][f.key()] = static_cast<int>(std::lround(v));
            else
                fields[c.key()][f.key()] = std::round(v * 100) / 100;
        }
    return fields;
}

// A point of the piece frame in a slot's frame.
Vec3 inSlot(const PathSample& slot, Vec3 piecePoint) {
    const engine::Quat turn = engine::fromEuler(eulerAlong(slot.forward));
    return glm::inverse(turn) * (piecePoint - slot.position);
}

// The kind a piece opens with: introduced on it, or due again by its `every`.
const MoverKind* openingKind(const MoverRamp& ramp, const PiecePlan& plan) {
    if (plan.breather) return nullptr;
    for (const auto& k : ramp.kinds) {
        const int since = plan.number - k.firstPiece;
        if (since == 0 || (k.every > 0 && since > 0 && since % k.every == 0)) return &k;
    }
    return nullptr;
}

class Placer {
public:
    Placer(const Definitions& defs, const PiecePlan& plan, const std::vector<PathSample>& samples,
           float pieceYaw, const std::vector<HazardZone>& hazards, engine::Random& rng)
        : defs_(defs), plan_(plan), samples_(samples), pieceYaw_(pieceYaw), hazards_(hazards), rng_(rng) {}

    MoverLayout build() {
        layout_.node = node("Movers", Vec3{0});
        const MoverKind* intro = introduced();
        for (std::size_t i = 0; i < plan_.sections.size(); ++i) {
            const Section& s = plan_.sections[i];
            const bool first = i == 1 && intro && !plan_.firstModule.empty();
            if (s.kind == "crossing") {
                if (const MoverKind* k = first ? intro : pick("crossing")) crossing(*k, s);
            } else if (s.kind == "track") {
                // A lane given over to one prop.
                if (const MoverKind* k = first ? intro : pick("track")) onLane(*k, s, true);
            } else if (s.kind == "bridge" && (s.hazardSlot || first)) {
                const MoverKind* k = first ? intro : nullptr;
                if (!k && !plan_.breather &&
                    rng_.value() <
                        engine::lerp(defs_.movers.chance.min, defs_.movers.chance.max, plan_.difficulty))
                    k = pick(s.kind);
                if (k) onLane(*k, s, first);
            }
        }
        return std::move(layout_);
    }

private:
    const MoverKind* introduced() const { return openingKind(defs_.movers, plan_); }

    const MoverKind* pick(const std::string& section) {
        std::vector<const MoverKind*> fits;
        float total = 0;
        for (const auto& k : defs_.movers.kinds)
            if (k.section == section && k.firstPiece <= plan_.number) fits.push_back(&k), total += k.weight;
        if (fits.empty()) return nullptr;
        float at = rng_.range(0.0f, total);
        for (const MoverKind* k : fits) {
            if (at <= k->weight) return k;
            at -= k->weight;
        }
        return fits.back();
    }

    bool clearOfHazards(float along, float half) const {
        return std::none_of(hazards_.begin(), hazards_.end(), [&](const HazardZone& z) {
            return std::abs(along - z.along) < z.halfDepth + half + kHazardRoom;
        });
    }

    // The slot node at `at`, and its meta entry: the stretch of course the prop occupies, `along`
    // ± `half`, and the length of the hole it crosses (0 on tracks and bridges).
    Json& slot(const MoverKind& kind, const PathSample& at, float along, float half, float width,
               float hole) {
        const std::string name = "MoverSlot" + std::to_string(layout_.meta.size());
        Json n = node(name, at.position, eulerAlong(at.forward));
        layout_.meta.push_back(Json{{"kind", kind.kind},
                                    {"prop", kind.prop},
                                    {"slot", name},
                                    {"position", vec(at.position)},
                                    {"along", along},
                                    {"halfDepth", half},
                                    {"width", width},
                                    {"hole", hole}});
        return addChild(layout_.node, std::move(n));
    }

    Json prop(const MoverKind& kind, const std::string& name, Vec3 at, Json fields,
              Vec3 euler = Vec3{0}) const {
        Json n = placed("Props/" + kind.prop, name, at, euler);
        for (auto f = fields.begin(); f != fields.end(); ++f)
            for (auto v = f.value().begin(); v != f.value().end(); ++v)
                n["fields"][f.key()][v.key()] = v.value();
        return n;
    }

    // `own`: the section is the prop's alone, with no hazards to keep clear of.
    void onLane(const MoverKind& kind, const Section& s, bool own) {
        const float half = halfDepth(kind.kind);
        const float along = (s.start + s.end) * 0.5f;
        if (s.end - s.start < 2 * half + 2 || (!own && !clearOfHazards(along, half))) return;
        const PathSample& at = sampleAt(samples_, along);
        Json& n = slot(kind, at, at.along, half, s.width, 0);
        const Json fields = tunedFields(kind, plan_.difficulty);
        const float side = rng_.value() < 0.5f ? -1.0f : 1.0f;
        if (kind.kind == "bumpers") {
            // Posts on alternate sides, leaving the middle of the lane free.
            const float lateral = std::max(1.35f, s.width * 0.5f - 1.4f);
            for (int i = 0; i < 5; ++i)
                addChild(n,
                         prop(kind, "Spring" + std::to_string(i),
                              Vec3{(i % 2 ? -side : side) * lateral, 0, -6.0f + 3.0f * static_cast<float>(i)},
                              fields));
        } else if (kind.kind == "seesaw") {
            Json p = prop(kind, "Seesaw", Vec3{0}, fields);
            p["scale"] = vec(Vec3{(s.width - 0.3f) / 4.0f, 1, 1});
            addChild(n, std::move(p));
        } else if (kind.kind == "magnet") {
            // At one rail, facing into the lane, its spikes along that rail.
            addChild(n, prop(kind, "Magnetic", Vec3{side * s.width * 0.5f, 0, 0}, fields,
                             Vec3{0, side > 0 ? 0.0f : 180.0f, 0}));
        } else if (kind.kind == "gust") {
            addChild(n, prop(kind, "Wind", Vec3{-side * kFanOffset, 0, 0}, fields,
                             Vec3{0, side > 0 ? 0.0f : 180.0f, 0}));
        }
        layout_.zones.push_back({kind.prop, at.along, half, s.width, false, at.position});
    }

    void crossing(const MoverKind& kind, const Section& s) {
        const PathSample& edge = sampleAt(samples_, s.start + kTakeOff);
        const PathSample& landing = sampleAt(samples_, s.start + kTakeOff + s.gap);
        const Vec3 far = inSlot(edge, landing.position);
        Json& n = slot(kind, edge, (s.start + s.end) * 0.5f, (s.end - s.start) * 0.5f, s.width, s.gap);
        Json fields = tunedFields(kind, plan_.difficulty);
        if (kind.kind == "plates") {
            // Simple patterns first, rippling and alternating pairs and random plates later.
            struct Pattern {
                bool pairs;
                int type;
            };
            static constexpr Pattern early[] = {{false, 1}, {false, 0}};
            static constexpr Pattern later[] = {{false, 1}, {false, 0}, {true, 0},
                                                {true, 3},  {false, 2}, {true, 2}};
            const bool hard = plan_.difficulty > 0.2f;
            const Pattern p = hard ? later[rng_.range(0, 6)] : early[rng_.range(0, 2)];
            fields["SpinMove"]["IsBool"] = p.pairs;
            fields["SpinMove"]["MoveType"] = p.type;
            addChild(n, prop(kind, "SpinMove", Vec3{0}, fields));
        } else if (kind.kind == "shuttle") {
            // The deck's top flush with the floor, just clear of both edges.
            const Vec3 start{0, -0.25f, 1.6f};
            fields["MoveBlock"]["EndPosition"] = vec(far + Vec3{0, -0.25f, -1.6f});
            fields["MoveBlock"]["IsPlayer"] = true;
            addChild(n, prop(kind, "MoveBlock", start, fields));
        } else if (kind.kind == "jumpPad") {
            const engine::Quat toWorld =
                engine::fromEuler({0, pieceYaw_, 0}) * engine::fromEuler(eulerAlong(edge.forward));
            fields["Obj_Spring"]["addForce"] = vec(toWorld * kLaunch);
            addChild(n, prop(kind, "Obj_Spring", Vec3{0, 0, -2.5f}, fields));
        } else if (kind.kind == "saucer") {
            fields["UFOMove"]["EndPosition"] = vec(far + Vec3{0, 1, 2.0f});
            addChild(n, prop(kind, "UFOMove", Vec3{0, 1, -2.5f}, fields));
            const PathSample& spot = sampleAt(samples_, s.start + kTakeOff + s.gap + 5.5f);
            const Vec3 flat = engine::normalized(Vec3{spot.forward.x, 0, spot.forward.z});
            layout_.checkpoints.push_back(placed("Props/ResetBall",
                                                 "Carried" + std::to_string(layout_.checkpoints.size()),
                                                 spot.position, eulerAlong(flat)));
        } else if (kind.kind == "updraft") {
            addChild(n, prop(kind, "Updraft", Vec3{0, 0, s.gap * 0.5f}, fields));
        }
        layout_.zones.push_back(
            {kind.prop, (s.start + s.end) * 0.5f, (s.end - s.start) * 0.5f, s.width, false, edge.position});
    }

    const Definitions& defs_;
    const PiecePlan& plan_;
    const std::vector<PathSample>& samples_;
    float pieceYaw_;
    const std::vector<HazardZone>& hazards_;
    engine::Random& rng_;
    MoverLayout layout_;
};

}  // namespace

std::string introducedModule(const MoverRamp& ramp, const PiecePlan& plan) {
    const MoverKind* kind = openingKind(ramp, plan);
    return kind ? kind->section : "";
}

MoverLayout buildMovers(const Definitions& defs, const PiecePlan& plan,
                        const std::vector<PathSample>& samples, float pieceYaw,
                        const std::vector<HazardZone>& hazards, engine::Random& rng) {
    return Placer(defs, plan, samples, pieceYaw, hazards, rng).build();
}

}  // namespace levelgen
