#include "game/bot/MoverWatch.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/rigidbody.h"
#include "engine/scene/template.h"
#include "game/bot/LaneGeometry.h"
#include "game/bot/PieceMeta.h"
#include "game/props/BallCarriers.h"
#include "game/props/MovingPlatforms.h"
#include "game/props/PushPullProps.h"

namespace game::bot {
namespace {

using engine::Vec3;

// Metres before a prop at which the bot starts to deal with it.
constexpr float kWatchCrossing = 14;
constexpr float kWatchLane = 9;
// Waiting points short of the hole's edge and of the seesaw's near end.
constexpr float kEdgeWait = 2.0f;
constexpr float kSeesawWait = 2.5f;
// Speeds: boarding a carrier, taking a launch pad or an updraft, running over closed plates.
constexpr float kBoard = 3.5f;
constexpr float kRun = 9.0f;
constexpr float kSteadySpeed = 7.0f;
// A boarding starts only this long before the shuttle's pause ends; plates are crossed only
// this soon after they have all closed.
constexpr double kBoardingTime = 1.6;
constexpr double kFreshlyClosed = 0.4;
// The near end of the seesaw is low enough to roll onto.
constexpr float kLowEnd = 0.35f;
// Seconds of a push the lean makes up for in advance.
constexpr float kLeanAhead = 0.6f;

engine::Node* propOf(const engine::NodeRef& slot) {
    engine::Node* s = slot.get();
    return s ? s->child(0) : nullptr;
}

bool isClosed(const engine::Node& plate) {
    const float d =
        std::min(1.0f, std::abs(glm::dot(glm::normalize(plate.localRotation()), engine::Quat(1, 0, 0, 0))));
    return glm::degrees(2.0f * std::acos(d)) < 2.0f;
}

}  // namespace

MoverWatch MoverWatch::ofPiece(engine::Scene& scene, const engine::Node& piece,
                               const std::string& templatePath) {
    MoverWatch watch;
    const auto tmpl = scene.resources().load<engine::Template>(templatePath);
    const engine::Node* movers = piece.find("Movers");
    if (!tmpl || !movers) return watch;
    for (const auto& m : MetaList(tmpl->meta(), "movers")) {
        const std::string slotName = MetaText(m, "slot", "");
        engine::Node* slot = slotName.empty() ? nullptr : movers->find(slotName);
        if (!slot) continue;
        Zone z;
        z.kind = MetaText(m, "kind", "");
        z.origin = slot->position();
        z.along = FloorDirection(slot->forward());
        z.across = FloorDirection(slot->right());
        z.half = MetaNumber(m, "halfDepth", 1.0f);
        z.hole = MetaNumber(m, "hole", 0.0f);
        z.slot = engine::NodeRef(slot);
        watch.zones_.push_back(std::move(z));
    }
    return watch;
}

Vec3 MoverWatch::point(const Zone& z, float d) const {
    return z.origin + z.along * d + Vec3{0, kBallHeight, 0};
}

MoverWatch::Advice MoverWatch::makeFor(Vec3 aim, float cruise) {
    Advice advice;
    advice.aim = aim;
    advice.cruise = cruise;
    return advice;
}

MoverWatch::Advice MoverWatch::waitAt(const Zone& z, float d) const {
    Advice advice;
    advice.aim = point(z, d);
    advice.hold = true;
    return advice;
}

MoverWatch::Advice MoverWatch::advise(const engine::Node& ball, double now) {
    Advice advice;
    const auto* body = ball.getComponent<engine::Rigidbody>();
    if (body && body->isKinematic()) {
        advice.coast = true;  // carried
        return advice;
    }
    const Vec3 position = ball.position();
    for (Zone& z : zones_) {
        const Vec3 offset = position - z.origin;
        const float d = glm::dot(offset, z.along);
        const bool crossing = z.hole > 0;
        const float from = crossing ? -kWatchCrossing : -z.half - kWatchLane;
        const float to = crossing ? z.hole + 1 : z.half + 1;
        if (d < from || d > to || std::abs(glm::dot(offset, z.across)) > 8 || std::abs(offset.y) > 12) {
            z.committed = false;
            continue;
        }
        if (z.kind == "shuttle") return shuttle(z, d, now);
        if (z.kind == "saucer") return saucer(z, d);
        if (z.kind == "plates") return plates(z, d, now);
        if (z.kind == "seesaw") return seesaw(z, d);
        if (z.kind == "jumpPad" || z.kind == "updraft") {
            // At speed onto the pad or into the rising air, then let the ball fly over the hole.
            if (d > (z.kind == "jumpPad" ? -2.5f : 0.0f)) {
                advice.coast = true;
            } else {
                advice.aim = point(z, z.hole + 4);
                advice.cruise = kRun;
            }
            return advice;
        }
        if (z.kind == "bumpers" || z.kind == "gust" || z.kind == "magnet") {
            // Down the middle, steadily, leaning against what pushes.
            advice.aim = point(z, std::max(d, -z.half) + 4);
            advice.cruise = kSteadySpeed;
            advice.lean = lean(z, ball);
            return advice;
        }
    }
    return advice;
}

bool MoverWatch::freshlyReady(Zone& z, bool ready, double now, double within) {
    if (ready && !z.ready) z.readySince = z.seenUnready ? now : -1;
    if (!ready) z.seenUnready = true;
    z.ready = ready;
    return ready && z.readySince >= 0 && now - z.readySince < within;
}

MoverWatch::Advice MoverWatch::shuttle(Zone& z, float d, double now) {
    engine::Node* block = propOf(z.slot);
    const auto* m = block ? block->getComponent<MoveBlock>() : nullptr;
    if (!m || d > 0.2f) return {};  // beyond the edge: rolling off the parked block
    const bool home =
        m->IsPlayer && m->IsMove && glm::distance(block->localPosition(), m->StartPosition) < 1e-3f;
    // Seen arriving, the block rests for its whole pause; found resting, it may leave at once.
    const bool boardable = freshlyReady(z, home, now, m->stopTime - kBoardingTime);
    if ((z.committed && home) || boardable) {
        z.committed = true;
        return makeFor(block->position() + Vec3{0, kBallHeight + 0.25f, 0}, kBoard);
    }
    return waitAt(z, -kEdgeWait);
}

MoverWatch::Advice MoverWatch::saucer(Zone& z, float d) {
    engine::Node* saucer = propOf(z.slot);
    const auto* u = saucer ? saucer->getComponent<UFOMove>() : nullptr;
    if (!u || !u->Uf || d > 0) return {};
    if (u->IsOver && u->IsMoveOver && glm::distance(saucer->localPosition(), u->StartPosition) < 0.05f)
        return makeFor(u->Uf->position() + Vec3{0, kBallHeight, 0}, kBoard);
    return waitAt(z, -kEdgeWait - 3);
}

MoverWatch::Advice MoverWatch::plates(Zone& z, float d, double now) {
    engine::Node* row = propOf(z.slot);
    const auto* p = row ? row->getComponent<SpinMove>() : nullptr;
    if (!p) return {};
    const bool closed = std::all_of(p->DibS_.begin(), p->DibS_.end(),
                                    [](const engine::NodeRef& plate) { return plate && isClosed(*plate); });
    if (freshlyReady(z, closed, now, kFreshlyClosed) || z.committed || d > 0) {
        z.committed = true;
        return makeFor(point(z, z.hole + 4), kRun);
    }
    return waitAt(z, -kEdgeWait);
}

MoverWatch::Advice MoverWatch::seesaw(Zone& z, float d) {
    engine::Node* holder = propOf(z.slot);
    engine::Node* plank = holder ? holder->find("Plank") : nullptr;
    if (!plank) return {};
    const float nearEnd = z.half - 1.5f;  // the plank's half length
    const float top = plank->transformPoint({0, 0.1f, -nearEnd}).y - z.origin.y;
    const bool falling = z.lastEnd && top < *z.lastEnd;
    z.lastEnd = top;
    if (z.committed || d > -nearEnd - 0.5f || (top < kLowEnd && falling)) {
        z.committed = true;
        return makeFor(point(z, z.half + 3), kSteadySpeed);
    }
    return waitAt(z, -nearEnd - kSeesawWait);
}

Vec3 MoverWatch::lean(const Zone& z, const engine::Node& ball) const {
    const engine::Node* prop = propOf(z.slot);
    const auto* body = ball.getComponent<engine::Rigidbody>();
    if (!prop || !body || body->mass() <= 0) return Vec3{0};
    Vec3 push{0};
    if (const auto* w = prop->getComponent<Wind>(); w && !w->isCD) {
        const Vec3 d = engine::normalized(ball.position() - prop->position());
        push = Vec3{d.x, 0, d.z} * w->speed;
    } else if (const auto* m = prop->getComponent<Magnetic>(); m && m->Dc) {
        push = (m->Dc->position() - ball.position()) * static_cast<float>(m->friction);
        push.y = 0;
    }
    // Only the part across the course: along it the bot keeps its own pace.
    const float across = glm::dot(push, z.across) / body->mass();
    return -z.across * (across * kLeanAhead);
}

}  // namespace game::bot
