#pragma once
// The parts of a piece around its course: the start gate with the node names the sky controller
// finds, the trigger nodes of sprints, spins and milestones, the pickups and checkpoints, the
// slots the props fill, and the decorations off the course.
#include <vector>

#include "engine/base/random.h"
#include "tools/levelgen/centreline.h"
#include "tools/levelgen/course_plan.h"
#include "tools/levelgen/definitions.h"
#include "tools/levelgen/hazard_slots.h"
#include "tools/levelgen/nodes.h"

namespace levelgen {

// "BeGin" with "StartPoint" and its "GateFloor", "Cube", "StartStop" and the glowing arch.
Json buildGate(const Palette& palette);
// "Triggers": "Sprint", "Rotate", "Ball_Stop" and, on the first two pieces, "Event_100m" ...
Json buildTriggers(const PiecePlan& plan, const std::vector<PathSample>& samples);
// "ResetRoot" with one to three checkpoint spots on level floor, clear of the hazards.
Json buildCheckpoints(const PiecePlan& plan, const std::vector<PathSample>& samples,
                      const std::vector<HazardZone>& hazards);
// Two pieces of every three carry a key, so a player who collects well opens the chest about
// every fourth or fifth level.
constexpr int kKeyCycle = 3;
// "Pickups": coin lines and, on two pieces of every three, a key; none within a hazard's stretch.
Json buildPickups(const PiecePlan& plan, const std::vector<PathSample>& samples,
                  const std::vector<HazardZone>& hazards);
// "Decor": clouds and floating rocks well off the course, without colliders.
Json buildDecor(const std::vector<PathSample>& samples, const Palette& palette, engine::Random& rng);

// The first sample at or after `along`.
const PathSample& sampleAt(const std::vector<PathSample>& samples, float along);

}  // namespace levelgen
