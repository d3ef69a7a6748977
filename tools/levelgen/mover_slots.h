#pragma once
// The course props that move the floor or push the ball: bumper corridors, seesaws and magnets
// on tracks (lanes given over to one prop), gusty wind on bridges, and on every crossing (a hole in the
// floor) the way across: flip plates, a shuttle block, a launch pad, a saucer or an updraft. Each kind first
// appears on the piece its definition names, on the module right after the opening lane; after that it
// returns on suitable sections by a chance that grows with the difficulty, keeping clear of
// the hazards.
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "tools/levelgen/centreline.h"
#include "tools/levelgen/course_plan.h"
#include "tools/levelgen/definitions.h"
#include "tools/levelgen/hazard_slots.h"
#include "tools/levelgen/nodes.h"

namespace levelgen {

// The module a piece must open with to introduce a course prop (or bring one back that its
// definition brings back at intervals), or "" when it opens like any other.
std::string introducedModule(const MoverRamp& ramp, const PiecePlan& plan);

struct MoverLayout {
    Json node;                      // "Movers": one "MoverSlot<n>" per placement
    Json meta = Json::array();      // the piece meta "movers", for the bot
    std::vector<HazardZone> zones;  // stretches that coins and checkpoints keep clear of
    // Checkpoints just past the carriers that stay at the far side once used, so that a
    // respawn never waits for a carrier that is not coming back.
    std::vector<Json> checkpoints;
};

// `pieceYaw` turns the piece frame into the world, for the launch pads' world-space push.
MoverLayout buildMovers(const Definitions& defs, const PiecePlan& plan,
                        const std::vector<PathSample>& samples, float pieceYaw,
                        const std::vector<HazardZone>& hazards, engine::Random& rng);

}  // namespace levelgen
