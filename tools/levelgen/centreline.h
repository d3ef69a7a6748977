#pragma once
// The centreline of a piece's course in its own start frame: a straight run out of the own gate,
// a smooth curve to the run that goes straight into the next gate along its heading, then the
// lateral swings of curves and the height changes of ramps, stairs and gaps laid over it.
#include <vector>

#include "engine/base/math.h"
#include "tools/levelgen/course_plan.h"
#include "tools/levelgen/ring_layout.h"

namespace levelgen {

// The own gate floor spans z -2..2 of the start frame; courses start and end at its edges.
constexpr float kGateHalfDepth = 2;

struct PathSample {
    float along = 0;        // metres along the base curve
    engine::Vec3 position;  // floor centre (top of the floor)
    engine::Vec3 forward;   // unit direction of travel, with the slope
    engine::Vec3 right;     // unit, horizontal
    float roll = 0;         // bank of the floor, degrees (positive lifts the left edge)
    int section = 0;
};

class Centreline {
public:
    Centreline(const GateInFrame& gate, float openingStraight, float closingStraight);

    float baseLength() const { return length_; }
    // Samples every `spacing` metres with the sections' swings, heights and banks.
    std::vector<PathSample> sample(const PiecePlan& plan, float targetHeight, float spacing) const;

private:
    struct BasePoint {
        float along;
        engine::Vec2 position;  // x, z
        engine::Vec2 direction;
    };
    BasePoint at(float along) const;

    std::vector<BasePoint> table_;
    float length_ = 0;
};

// Height of the floor at `along` before the closing correction: the sum of the sections' height
// changes up to there.
float sectionHeight(const PiecePlan& plan, float along);

}  // namespace levelgen
