#pragma once
// The guide path of a sky level piece in world coordinates: the polyline through the course
// centre that the piece's template carries in its metadata, from the ball's start to the next
// piece's gate. The bot steers toward a point a little way along it.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace game::bot {

class GuidePath {
public:
    GuidePath() = default;
    explicit GuidePath(std::vector<engine::Vec3> points) : points_(std::move(points)) {}

    // The guide of the piece instance `piece`, read from the template at `templatePath`
    // ("GameLevels/Sky_Levels/Level<number>"); empty (with a log line) when it has none.
    static GuidePath ofPiece(engine::Scene& scene, const engine::Node& piece,
                             const std::string& templatePath);

    bool empty() const { return points_.size() < 2; }
    const std::vector<engine::Vec3>& points() const { return points_; }

    // The index of the point nearest to `position`, searching everything.
    std::size_t nearest(engine::Vec3 position) const;
    // The nearest point from `from` on, within a short window: the ball only moves forward
    // along the path between two frames.
    std::size_t advance(std::size_t from, engine::Vec3 position) const;
    // The point `distance` metres along the path past where `position` projects onto the
    // stretch around point `index`; beyond the end the path runs on straight.
    engine::Vec3 ahead(std::size_t index, engine::Vec3 position, float distance) const;

private:
    std::vector<engine::Vec3> points_;
};

}  // namespace game::bot
