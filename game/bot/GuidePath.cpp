/*
 * Turns the guide points in a piece's metadata into a world-space polyline and finds the point to
 * steer for on it. Progress is an index that the caller keeps: nearest finds it from scratch,
 * advance moves it on, and ahead uses it to project the ball and walk along the path.
 */
#include "game/bot/GuidePath.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/scene/template.h"
#include "game/bot/PieceMeta.h"

namespace game::bot {

GuidePath GuidePath::ofPiece(engine::Scene& scene, const engine::Node& piece, const std::string& path) {
    const auto tmpl = scene.resources().load<engine::Template>(path);
    if (!tmpl || !tmpl->meta().contains("guide") || !tmpl->meta()["guide"].is_array()) {
        // A template that fails to load ends here too, with the same message and an empty path.
        engine::log::error("autoplay: " + path + " has no guide path");
        return {};
    }
    std::vector<engine::Vec3> points;
    for (const auto& p : tmpl->meta()["guide"])
        if (const auto point = MetaPoint(p)) points.push_back(piece.transformPoint(*point));
    return GuidePath(std::move(points));
}

// On a tie the earlier point wins. An empty path also gives 0, so check empty() before using the
// index.
std::size_t GuidePath::nearest(engine::Vec3 position) const {
    std::size_t best = 0;
    for (std::size_t i = 1; i < points_.size(); ++i)
        if (glm::length(points_[i] - position) < glm::length(points_[best] - position)) best = i;
    return best;
}

// Looks at `from` and the 12 points after it, so the index never goes back and cannot jump to a
// distant stretch that happens to pass close by.
std::size_t GuidePath::advance(std::size_t from, engine::Vec3 position) const {
    constexpr std::size_t kWindow = 12;
    std::size_t best = from;
    for (std::size_t i = from; i < points_.size() && i <= from + kWindow; ++i)
        if (glm::length(points_[i] - position) < glm::length(points_[best] - position)) best = i;
    return best;
}

engine::Vec3 GuidePath::ahead(std::size_t index, engine::Vec3 position, float distance) const {
    if (points_.empty()) return engine::Vec3{0};
    // Start from the ball's foot on the stretch leaving the point before or at `index`.
    std::size_t i = std::min(index, points_.size() - 1);
    if (i > 0 && i + 1 < points_.size()) {
        const engine::Vec3 out = points_[i + 1] - points_[i];
        // A negative product means the ball has not reached point i yet, so it is still on the
        // stretch before. With points at x = 0, 10, 20, index 1 and the ball at 8, i becomes 0 and
        // the foot lies at 8.
        if (glm::dot(position - points_[i], out) < 0) --i;
    }
    engine::Vec3 at = points_[i];
    if (i + 1 < points_.size()) {
        const engine::Vec3 stretch = points_[i + 1] - points_[i];
        const float length = glm::length(stretch);
        // Two guide points in the same place would otherwise divide by zero; the walk then starts
        // from the point itself.
        if (length > 1e-4f) {
            const float t =
                std::clamp(glm::dot(position - points_[i], stretch) / (length * length), 0.0f, 1.0f);
            at = points_[i] + stretch * t;
        }
    }
    // Uses up `distance` stretch by stretch. From the foot at 8, a distance of 5 spends 2 to reach
    // 10 and ends at 13.
    for (++i; i < points_.size(); ++i) {
        const float step = glm::length(points_[i] - at);
        if (step >= distance) return at + (points_[i] - at) * (distance / step);
        distance -= step;
        at = points_[i];
    }
    // Whatever distance is left runs on in the direction of the last stretch: from 8, a distance
    // of 15 ends at 23, 3 past the end.
    const engine::Vec3 last = points_.back() - points_[points_.size() - 2];
    return at + engine::normalized(last) * distance;
}

}  // namespace game::bot
