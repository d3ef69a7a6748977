#pragma once
// How the bot deals with the course props that move the floor or push the ball, the way a
// person does, from the placements the piece's meta lists ("movers") and the props' present
// state: it waits at the edge for the shuttle to rest at its start and rides it, rolls onto the
// saucer's pad, waits for the flip plates to have just closed and then runs across, takes the
// launch pad and the updraft at speed and lets the ball fly, waits for the seesaw's near end to
// come down, keeps to the middle between bumpers, and leans against wind gusts and magnets.
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/handles.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace game::bot {

class MoverWatch {
public:
    struct Advice {
        std::optional<engine::Vec3> aim;  // where to roll instead of the guide path
        float cruise = 0;                 // speed toward it
        bool hold = false;                // arrive there at rest and wait
        bool coast = false;               // no finger: carried, or flying over a hole
        engine::Vec3 lean{0};             // velocity to add against a push, m/s
    };

    MoverWatch() = default;
    // The placements the piece template `templatePath` lists, found under the instance's "Movers".
    static MoverWatch ofPiece(engine::Scene& scene, const engine::Node& piece,
                              const std::string& templatePath);

    bool empty() const { return zones_.empty(); }
    // Called every frame while the ball is in play.
    Advice advise(const engine::Node& ball, double now);

private:
    struct Zone {
        std::string kind;
        engine::Vec3 origin{0};  // the slot: a crossing's take-off edge, a lane prop's middle
        engine::Vec3 along{0, 0, 1}, across{1, 0, 0};
        float half = 0, hole = 0;
        engine::NodeRef slot;
        // What the bot has seen of the prop.
        bool ready = false;  // shuttle home, plates closed
        bool seenUnready = false;
        double readySince = -1;        // below 0: ready since before the bot looked
        std::optional<float> lastEnd;  // seesaw: height of the near end at the last look
        bool committed = false;
    };

    // Whether the prop became ready (shuttle home, plates closed) less than `within` ago.
    static bool freshlyReady(Zone& z, bool ready, double now, double within);
    Advice shuttle(Zone& z, float d, double now);
    Advice saucer(Zone& z, float d);
    Advice plates(Zone& z, float d, double now);
    Advice seesaw(Zone& z, float d);
    engine::Vec3 lean(const Zone& z, const engine::Node& ball) const;
    engine::Vec3 point(const Zone& z, float d) const;
    // Rolls for `aim` at `cruise`.
    static Advice makeFor(engine::Vec3 aim, float cruise);
    // Waits at rest `d` along the zone, short of the edge, until the prop is ready.
    Advice waitAt(const Zone& z, float d) const;

    std::vector<Zone> zones_;
};

}  // namespace game::bot
