#pragma once
// Where the sky pieces sit: their start poses around one large closed circle, heights rolling by
// tens of metres, so that piece k's course can run from its own start pose to piece k+1's gate
// and the last piece's to the first one's.
#include <vector>

#include "engine/base/math.h"
#include "tools/levelgen/definitions.h"

namespace levelgen {

struct StartPose {
    engine::Vec3 position;
    float yaw = 0;  // degrees about +Y; the start point's forward is (sin yaw, 0, cos yaw)
};

// The next piece's gate seen from a piece's own start frame.
struct GateInFrame {
    engine::Vec3 position;
    float yaw = 0;  // heading of the gate relative to the start heading, degrees
};

// Start poses for courses of the given planned lengths (one per piece, in order).
std::vector<StartPose> ringLayout(const std::vector<float>& chordLengths,
                                  const std::vector<HeightWave>& waves);

GateInFrame gateInFrame(const StartPose& from, const StartPose& to);

}  // namespace levelgen
