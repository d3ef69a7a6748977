#pragma once
// How the bot passes the mecha traps: a trap calls a strike that lands on it a moment after the
// ball rolls in, so the bot crosses each trap at a speed that takes it past the strike's reach
// before the blow, and never waits inside. A trap's template says so in its meta ("strike":
// the `delay` from the ball's entry to the blow and the `reach` of the blow past the trap).
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace game::bot {

class StrikeZones {
public:
    struct Advice {
        engine::Vec3 aim{0};  // past the reach, on the ball's line across the lane
        float speed = 0;      // at least this fast
    };

    StrikeZones() = default;
    // The traps of the piece instance `piece` among the hazards its template's meta lists.
    static StrikeZones ofPiece(engine::Scene& scene, const engine::Node& piece,
                               const std::string& templatePath);

    bool empty() const { return zones_.empty(); }
    // While the ball is in the run-up to a trap, in it or within the reach past it.
    std::optional<Advice> advise(engine::Vec3 ball) const;

private:
    struct Zone {
        engine::Vec3 centre{0};
        engine::Vec3 along{0, 0, 1}, across{1, 0, 0};
        float halfDepth = 1;
        float delay = 1;
        float reach = 0;
    };
    std::vector<Zone> zones_;
};

}  // namespace game::bot
