#pragma once
// The flying aircraft carrier of the sky course and its three aircraft. The sky controller puts
// the carrier beside the next gate and starts it when a run starts: the carrier turns toward a
// far point and cruises there for ten minutes, and ten seconds after each start it launches its
// aircraft from the deck, half a second apart. Each aircraft flies out ahead of the deck, then
// patrols legs around and below the carrier, now and then with a barrel roll.
#include <vector>

#include "engine/anim/routine.h"
#include "engine/anim/routines.h"
#include "engine/anim/tween.h"
#include "engine/base/math.h"
#include "engine/scene/handles.h"
#include "game/play/CourseLinks.h"

namespace game {

class AircraftCarrier : public AircraftCarrierLink {
public:
    std::vector<engine::NodeRef> AircraftS_;  // each with an Aircraft
    std::vector<engine::NodeRef> vectors_;    // launch points on the deck, one per aircraft
    engine::Tween hulan0;                     // the turn toward the destination
    engine::Tween hulan1;                     // the cruise
    engine::RoutineHandle moveRoutine;        // the launch

    // Seconds from a start to the first launch, between launches, and of the cruise.
    static constexpr float kLaunchDelay = 10;
    static constexpr float kLaunchInterval = 0.5f;
    static constexpr float kCruiseSeconds = 600;

    void onCreate() override;
    void StartInfo(engine::Vec3 vector) override;
    void Ondestroy() override;

private:
    // Aircraft and launch points that come in pairs, three at most.
    size_t used() const;
    engine::Routine AircraftMove();
};

class Aircraft : public engine::Component {
public:
    engine::NodeRef Ball;  // the carrier it patrols around
    engine::Tween hulan0;  // the launch flight
    engine::Tween hulan1;  // the current patrol leg
    engine::Tween hulan2;  // the turn toward the leg's target
    engine::Tween hulan3;  // a barrel roll
    engine::RoutineHandle moveRoutine;

    static constexpr float kLaunchSeconds = 10;

    void onCreate() override;
    void StartInFo(engine::Vec3 vector3);

private:
    engine::Routine Move();
};

}  // namespace game
