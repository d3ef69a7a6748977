#pragma once
// The solid course of a piece: floors as one smooth triangle ribbon per section (so the ball
// rolls across no seams), rails, half-pipes and pipes, stairs, the turntable, with tile, rail and
// pipe visuals along them.
#include <vector>

#include "tools/levelgen/centreline.h"
#include "tools/levelgen/course_plan.h"
#include "tools/levelgen/definitions.h"
#include "tools/levelgen/nodes.h"

namespace levelgen {

// The "Course" node of a piece: every solid part, in start-frame coordinates.
Json buildCourse(const PiecePlan& plan, const std::vector<PathSample>& samples, const Palette& palette);

// True where the section has floor under the centre (false over the hole of a gap).
bool hasFloor(const Section& section, float along);

// Frame of a sample with its bank applied.
struct FloorFrame {
    engine::Vec3 right, up;
};
FloorFrame floorFrame(const PathSample& sample);

}  // namespace levelgen
