#pragma once
// Surfaces that move under the ball: a row of flip plates that open under it (`SpinMove`) and a
// seesaw that tilts from one side to the other (`Seesaw`). Both run from creation for ever on
// tweens and wait routines and end with their node.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/anim/routine.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"

namespace game {

// A plate opens by turning to the local Euler angles (0, -90, 0) and closes by turning back to
// (0, 0, 0), one second each way; the angles are absolute, so the template hangs each plate under
// a parent that makes its local y axis the hinge.
class SpinMove : public engine::Component {
public:
    std::vector<engine::NodeRef> DibS_;
    float times = 0;      // seconds open
    float times_ = 0;     // seconds closed
    bool IsBool = false;  // pair mode: plates 0 and 1, 2 and 3, ... work together
    int32_t MoveType = 0;

    void onCreate() override;

private:
    void Open(std::size_t plate);
    void Close(std::size_t plate);
    std::size_t plates() const { return DibS_.size(); }

    engine::Routine Move_0();
    engine::Routine Move_1();  // also serves pair mode's pattern 1, which is the same cycle
    engine::Routine Move_2();
    engine::Routine Move_00();
    engine::Routine Move_02();
    engine::Routine Move_03();
};

class Seesaw : public engine::Component {
public:
    float Speed = 10;    // seconds per tilt from one side to the other
    float MaxRota = 30;  // tilt amplitude about the local x axis, degrees
    engine::Vec3 curRota{0};

    void onCreate() override;
};

}  // namespace game
