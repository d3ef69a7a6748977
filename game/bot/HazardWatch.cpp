#include "game/bot/HazardWatch.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/template.h"
#include "game/bot/LaneGeometry.h"
#include "game/bot/PieceMeta.h"

namespace game::bot {
namespace {

using engine::Vec3;

// The ball's radius and a little room: a part closer than this to the ball's centre touches it.
constexpr float kClearance = 0.75f;
// Metres before a hazard at which the bot starts watching it, decides to go, and waits.
constexpr float kWatchFrom = 30;
constexpr float kDecideWithin = 5.5f;
// Nearer than this the ball leaves the guide path for its line through the hazard; farther, it
// keeps its speed for what comes before (gaps want it).
constexpr float kLineUpWithin = 12;
constexpr float kHoldShort = 2.5f;
// Lines across the lane the ball may take, and how close to the rails.
constexpr float kLineStep = 0.4f;
constexpr float kRailRoom = 0.65f;
// Nearer than this to its line across the lane the ball counts as on it; this far short of the
// hazard it makes for the line's own start, nearer it goes straight through.
constexpr float kOnLine = 0.3f;
constexpr float kLineUpShort = 2.5f;
// A line that has just come free stays free this long after it is chosen, for the hazards on the
// course; one that was never taken in a watch this long counts as always free.
constexpr double kFresh = 0.5;
constexpr double kSteady = 6;
// Seconds ahead the parts' present motion is followed.
constexpr float kMotionAhead = 0.5f;

struct Shape {
    Vec3 centre, half;
    float round = 0;
};

// The collider of a part as a box in its node's space; none for triggers and other shapes.
std::optional<Shape> partShape(const engine::Node& n) {
    if (const auto* box = n.getComponent<engine::BoxCollider>(); box && !box->isTrigger())
        return Shape{box->center(), box->size() * 0.5f};
    if (const auto* cyl = n.getComponent<engine::CylinderCollider>(); cyl && !cyl->isTrigger()) {
        Vec3 half(cyl->radius());
        half[static_cast<int>(cyl->direction())] = cyl->height() * 0.5f;
        return Shape{cyl->center(), half, cyl->direction() == engine::ColliderAxis::Y ? cyl->radius() : 0};
    }
    if (const auto* sphere = n.getComponent<engine::SphereCollider>(); sphere && !sphere->isTrigger())
        return Shape{sphere->center(), Vec3(sphere->radius()), sphere->radius()};
    return std::nullopt;
}

// Parts that break the ball, and pushing parts that move without physics of their own (a hammer's
// head, not a loose crate).
void collectParts(engine::Node& n, std::vector<engine::NodeRef>& out) {
    const bool pushing = n.compareTag("Collision_obstacle") && !n.getComponent<engine::Rigidbody>();
    if ((n.compareTag("broken") || pushing) && partShape(n)) out.emplace_back(&n);
    for (const auto& child : n.children()) collectParts(*child, out);
}

}  // namespace

HazardWatch HazardWatch::ofPiece(engine::Scene& scene, const engine::Node& piece,
                                 const std::string& templatePath) {
    HazardWatch watch;
    const auto tmpl = scene.resources().load<engine::Template>(templatePath);
    const engine::Node* slots = piece.find("Slots");
    if (!tmpl || !slots || !tmpl->meta().contains("hazards") || !tmpl->meta()["hazards"].is_array())
        return watch;
    for (const auto& h : tmpl->meta()["hazards"]) {
        const auto position =
            h.is_object() && h.contains("position") ? MetaPoint(h["position"]) : std::nullopt;
        if (!position) continue;
        const Vec3 local = *position;
        for (const auto& slot : slots->children()) {
            if (glm::length(slot->localPosition() - local) > 0.01f) continue;
            Zone zone;
            zone.centre = slot->position();
            zone.along = FloorDirection(slot->forward());
            zone.across = FloorDirection(slot->right());
            zone.halfDepth = MetaNumber(h, "halfDepth", 1.0f);
            zone.lethal = MetaFlag(h, "lethal", true);
            std::vector<engine::NodeRef> nodes;
            collectParts(*slot, nodes);
            for (auto& node : nodes) {
                const auto shape = partShape(*node);
                Part part;
                part.node = node;
                part.centre = shape->centre;
                part.half = shape->half;
                part.round = shape->round;
                zone.parts.push_back(std::move(part));
            }
            const float reach = std::max(0.0f, MetaNumber(h, "width", 4.0f) * 0.5f - kRailRoom);
            const int steps = static_cast<int>(reach / kLineStep);
            for (int i = -steps; i <= steps; ++i)
                zone.lines.push_back({static_cast<float>(i) * kLineStep, true, false, 0});
            watch.zones_.push_back(std::move(zone));
            break;
        }
    }
    return watch;
}

Vec3 HazardWatch::linePoint(const Zone& zone, float lateral, float along) {
    return zone.centre + zone.along * along + zone.across * lateral + Vec3{0, kBallHeight, 0};
}

bool HazardWatch::blocked(const Zone& zone, const std::vector<Reach>& reaches, float lateral) const {
    for (const Reach& r : reaches) {
        if (!r.live) continue;
        // Where it is now and where its present motion takes it while the ball goes through: a
        // swing that has just left a line may be on its way back to it.
        for (const float ahead : {0.0f, kMotionAhead}) {
            const Vec3 centre = r.centre + r.velocity * ahead;
            for (float t = -zone.halfDepth - 0.6f; t <= zone.halfDepth + 0.6f; t += 0.4f) {
                const Vec3 d = linePoint(zone, lateral, t) - centre;
                if (std::abs(d.y) <= r.halfHeight + kClearance &&
                    glm::length(glm::vec2(d.x, d.z)) <= r.radius + kClearance)
                    return true;
            }
        }
    }
    return false;
}

void HazardWatch::watch(Zone& zone, double now) {
    // Each part as the round column it sweeps when it turns about the vertical (a spinning knife
    // or turnstile shows a free line for a moment every quarter turn, which is no line at all),
    // as tall as its box stands in its present pose.
    std::vector<Reach> reaches;
    for (Part& part : zone.parts) {
        const engine::Node* n = part.node.get();
        if (!n || !n->activeInHierarchy()) {
            reaches.push_back({});
            continue;
        }
        const Vec3 half = part.half * glm::abs(n->lossyScale());
        const glm::mat3 turn = glm::mat3_cast(n->rotation());
        Reach r{true, n->transformPoint(part.centre), 0, 0};
        for (const float x : {-1.0f, 1.0f})
            for (const float y : {-1.0f, 1.0f})
                for (const float z : {-1.0f, 1.0f}) {
                    const Vec3 corner = turn * (half * Vec3{x, y, z});
                    r.radius = std::max(r.radius, glm::length(glm::vec2(corner.x, corner.z)));
                    r.halfHeight = std::max(r.halfHeight, std::abs(corner.y));
                }
        if (part.round > 0)
            r.radius = part.round * std::max(std::abs(n->lossyScale().x), std::abs(n->lossyScale().z));
        if (part.seenAt && now > part.seenWhen)
            r.velocity = (r.centre - *part.seenAt) / float(now - part.seenWhen);
        part.seenAt = r.centre;
        part.seenWhen = now;
        reaches.push_back(r);
    }
    const bool first = !zone.watchedSince;
    if (first) zone.watchedSince = now;
    for (Line& line : zone.lines) {
        const bool clear = !blocked(zone, reaches, line.lateral);
        if (first) {
            line = {line.lateral, clear, !clear, now};
            continue;
        }
        if (clear != line.clear) line.changedAt = now;
        line.blockedSeen = line.blockedSeen || !clear;
        line.clear = clear;
    }
}

HazardWatch::Advice HazardWatch::adviseFor(Zone& zone, float entry, float ballLateral, double now) {
    Advice advice;
    // Onto the line short of the hazard first, then straight along it: cutting across toward a
    // point beyond would clip what stands beside the line.
    const auto through = [&](float lateral) {
        const bool onLine = std::abs(ballLateral - lateral) < kOnLine || entry < kLineUpShort;
        return linePoint(zone, lateral, onLine ? zone.halfDepth + 3 : -zone.halfDepth - 1);
    };
    const auto nearestTo = [&](const std::function<bool(const Line&)>& usable) -> std::optional<std::size_t> {
        std::optional<std::size_t> best;
        for (std::size_t i = 0; i < zone.lines.size(); ++i)
            if (usable(zone.lines[i]) && (!best || std::abs(zone.lines[i].lateral - ballLateral) <
                                                       std::abs(zone.lines[*best].lateral - ballLateral)))
                best = i;
        return best;
    };
    if (zone.committed) {
        const Line& line = zone.lines[*zone.committed];
        // Already in the hazard: carry on whatever it does; short of it, a line that closes is
        // given up.
        if (line.clear || entry < 0.5f || !zone.lethal) {
            advice.aim = through(line.lateral);
            return advice;
        }
        zone.committed.reset();
    }
    const double watched = now - *zone.watchedSince;
    const auto go = nearestTo([&](const Line& l) {
        if (!l.clear) return false;
        if (!zone.lethal) return true;
        return l.blockedSeen ? now - l.changedAt < kFresh : watched >= kSteady;
    });
    if (go && (entry <= kDecideWithin || !zone.lethal)) {
        zone.committed = go;
        advice.aim = through(zone.lines[*go].lateral);
        return advice;
    }
    // Wait short of the hazard on the line that came free last, ready to go.
    const auto ready = nearestTo([](const Line&) { return true; });
    std::size_t waitOn = ready.value_or(0);
    for (std::size_t i = 0; i < zone.lines.size(); ++i)
        if (zone.lines[i].blockedSeen && zone.lines[i].changedAt > zone.lines[waitOn].changedAt) waitOn = i;
    const float lateral = zone.lines.empty() ? 0 : zone.lines[waitOn].lateral;
    advice.hold = entry <= kDecideWithin;
    advice.aim = advice.hold ? linePoint(zone, lateral, -zone.halfDepth - kHoldShort) : through(lateral);
    return advice;
}

HazardWatch::Advice HazardWatch::advise(Vec3 ball, double now) {
    Zone* ahead = nullptr;
    float aheadEntry = 0;
    for (Zone& zone : zones_) {
        const Vec3 offset = ball - zone.centre;
        const float d = glm::dot(offset, zone.along);
        const float entry = -d - zone.halfDepth;
        const bool passed = d > zone.halfDepth + 0.8f;
        if (passed || entry > kWatchFrom || glm::length(Vec3{offset.x, 0, offset.z}) > kWatchFrom + 6) {
            zone.watchedSince.reset();
            zone.committed.reset();
            continue;
        }
        watch(zone, now);
        if (!ahead || entry < aheadEntry) ahead = &zone, aheadEntry = entry;
    }
    if (!ahead) return {};
    Advice advice = adviseFor(*ahead, aheadEntry, glm::dot(ball - ahead->centre, ahead->across), now);
    if (aheadEntry > kLineUpWithin && !advice.hold) return {};
    return advice;
}

}  // namespace game::bot
