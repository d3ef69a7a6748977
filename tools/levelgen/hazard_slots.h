#pragma once
// The hazard slots of a piece and the props that fill them: slots stand on lanes, bridges and
// the tops of climbing ramps; the difficulty ramp decides how many are used and how heavy the
// props may be, each prop's own meta decides whether it suits the slot and how it is mounted.
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "tools/levelgen/centreline.h"
#include "tools/levelgen/course_plan.h"
#include "tools/levelgen/definitions.h"
#include "tools/levelgen/nodes.h"

namespace levelgen {

// A filled slot as the rest of the piece sees it: pickups keep clear of it and the bot times
// its passage.
struct HazardZone {
    std::string prop;
    float along = 0;        // metres along the base curve
    float halfDepth = 0;    // of the stretch of course it occupies
    float width = 0;        // of the lane there
    bool lethal = false;    // has parts tagged "broken"
    engine::Vec3 position;  // slot centre on the floor, piece frame
};

struct HazardLayout {
    Json slots;  // the "Slots" node
    std::vector<HazardZone> zones;
};

HazardLayout buildHazardSlots(const Definitions& defs, const PiecePlan& plan,
                              const std::vector<PathSample>& samples, engine::Random& rng);

// The prop's node (or its pile of loose props) in a slot's frame: x across, y up, z along, for a
// lane `width` wide, tuned by the difficulty.
Json mountProp(const HazardProp& prop, float width, float difficulty, engine::Random& rng);

// The piece meta entry of the zones, for the bot.
Json zonesMeta(const std::vector<HazardZone>& zones);

}  // namespace levelgen
