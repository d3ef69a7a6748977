#include "game/bot/StrikeZones.h"

#include <algorithm>
#include <string>

#include "engine/scene/template.h"
#include "game/bot/LaneGeometry.h"
#include "game/bot/PieceMeta.h"

namespace game::bot {
namespace {

using engine::Vec3;

// Metres before a trap from which the bot keeps its speed up for it, and past the reach it aims.
constexpr float kRunUp = 8;
constexpr float kBeyond = 3;
// What the ball covers beyond the bare distance: it does not reach full speed at once.
constexpr float kSpeedMargin = 1.3f;

}  // namespace

StrikeZones StrikeZones::ofPiece(engine::Scene& scene, const engine::Node& piece,
                                 const std::string& templatePath) {
    StrikeZones zones;
    auto& resources = scene.resources();
    const auto tmpl = resources.load<engine::Template>(templatePath);
    const engine::Node* slots = piece.find("Slots");
    if (!tmpl || !slots) return zones;
    for (const auto& h : MetaList(tmpl->meta(), "hazards")) {
        const std::string propName = MetaText(h, "prop", "");
        const auto position = MetaPointOf(h, "position");
        if (propName.empty() || !position) continue;
        const auto prop = resources.load<engine::Template>("Props/" + propName);
        if (!prop || !prop->meta().is_object() || !prop->meta().contains("strike")) continue;
        const auto& strike = prop->meta()["strike"];
        for (const auto& slot : slots->children()) {
            if (glm::length(slot->localPosition() - *position) > 0.01f) continue;
            zones.zones_.push_back({slot->position(), FloorDirection(slot->forward()),
                                    FloorDirection(slot->right()), MetaNumber(h, "halfDepth", 1.0f),
                                    MetaNumber(strike, "delay", 1.0f), MetaNumber(strike, "reach", 0.0f)});
            break;
        }
    }
    return zones;
}

std::optional<StrikeZones::Advice> StrikeZones::advise(Vec3 ball) const {
    for (const Zone& zone : zones_) {
        const Vec3 offset = ball - zone.centre;
        const float d = glm::dot(offset, zone.along);
        if (d < -zone.halfDepth - kRunUp || d > zone.reach || std::abs(offset.y) > 4) continue;
        const float lateral = glm::dot(offset, zone.across);
        Advice advice;
        advice.aim = zone.centre + zone.along * (zone.reach + kBeyond) + zone.across * lateral +
                     Vec3{0, kBallHeight, 0};
        // From the trap's near edge, where the ball calls the strike, out of its reach in time.
        advice.speed = (zone.halfDepth + zone.reach) / zone.delay * kSpeedMargin;
        return advice;
    }
    return std::nullopt;
}

}  // namespace game::bot
