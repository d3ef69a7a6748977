#pragma once
// How the bot passes the hazards of the piece it plays, the way a person does: it watches the
// killing and pushing parts of each hazard ahead in their current pose, picks a line across the
// lane that they leave free, and, when none is free, waits short of the hazard until a line
// has just come free (a swinging or switched hazard stays out of the way for a while after it
// leaves), then goes through at once.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/handles.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace game::bot {

class HazardWatch {
public:
    // Where to roll while a hazard is ahead: through it on a free line, or to a point short of it
    // to wait (`hold`, arriving there at rest).
    struct Advice {
        std::optional<engine::Vec3> aim;
        bool hold = false;
    };

    HazardWatch() = default;
    // The hazards the piece template lists in its meta ("hazards"), with the parts under the
    // piece's "Slots" that can hurt the ball.
    static HazardWatch ofPiece(engine::Scene& scene, const engine::Node& piece,
                               const std::string& templatePath);

    bool empty() const { return zones_.empty(); }
    // Called every frame while the ball is in play.
    Advice advise(engine::Vec3 ball, double now);

private:
    struct Part {
        engine::NodeRef node;
        engine::Vec3 centre{0};  // of its collider, node space
        engine::Vec3 half{0};
        float round = 0;  // radius of an upright cylinder or a sphere, whose turning sweeps nothing more
        std::optional<engine::Vec3> seenAt;  // world centre at the last look
        double seenWhen = 0;
    };
    struct Line {
        float lateral = 0;
        bool clear = true;
        bool blockedSeen = false;
        double changedAt = 0;
    };
    struct Zone {
        engine::Vec3 centre{0};  // on the floor
        engine::Vec3 along{0, 0, 1}, across{1, 0, 0};
        float halfDepth = 1;
        bool lethal = true;
        std::vector<Part> parts;
        std::vector<Line> lines;
        std::optional<double> watchedSince;
        std::optional<std::size_t> committed;  // the line the ball goes through on
    };

    struct Reach {
        bool live = false;  // the part exists and is shown
        engine::Vec3 centre{0};
        float radius = 0, halfHeight = 0;
        engine::Vec3 velocity{0};  // of the centre, from the last look
    };
    bool blocked(const Zone& zone, const std::vector<Reach>& reaches, float lateral) const;
    void watch(Zone& zone, double now);
    Advice adviseFor(Zone& zone, float entry, float ballLateral, double now);
    static engine::Vec3 linePoint(const Zone& zone, float lateral, float along);

    std::vector<Zone> zones_;
};

}  // namespace game::bot
