#pragma once
// The rolling and falling props: the iron-ball dispenser and its balls, loose boxes and barrels.
// They leave the course through the catch plane "DeadCollider" below it: the iron ball reacts to
// the plane's name and hides (its dispenser shows it again), boxes and barrels react to its tag
// and destroy themselves. A catch plane carries both for all three to react.
#include <cstdint>
#include <vector>

#include "engine/anim/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"

namespace game {

class StoneQiu : public engine::Component {
public:
    std::vector<engine::NodeRef> qius;  // released in turn, used as a ring
    float times = 0;
    float _times = 0;
    int32_t qiu_int = 0;

    void onCreate() override;

private:
    engine::Routine _Start();
    engine::Routine Move();
};

class TieQiu : public engine::Component {
public:
    void onContactBegin(const engine::Contact& contact) override;
};

class Box : public engine::Component {
public:
    void onContactBegin(const engine::Contact& contact) override;
};

class Tong : public engine::Component {
public:
    void onContactBegin(const engine::Contact& contact) override;
};

}  // namespace game
