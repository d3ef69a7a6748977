#pragma once
// Behaviours of the libraries that build on this one (course props, screens) which the sky
// controller drives. The controller creates or finds them by registry type name and reaches them
// through these bases; a type that is not registered, or a node without it, is skipped.
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"

namespace game {

class Game_Scene;

// The flying carrier set piece ("AircraftCarrier").
class AircraftCarrierLink : public engine::Component {
public:
    // Stops the carrier's flight.
    virtual void Ondestroy() = 0;
    // Flies toward a world point.
    virtual void StartInfo(engine::Vec3 target) = 0;
};

// The mecha set piece ("AnimEvent").
class MechaLink : public engine::Component {
public:
    engine::NodeRef Ball;  // the ball node the mecha attacks
    virtual void StartInFo(engine::Vec3 target) = 0;
};

// The sky checkpoint ("ResetBall"): overwrites the controller's respawn pose when taken.
class CheckpointLink : public engine::Component {
public:
    engine::Ref<Game_Scene> _Game_Scene;
    engine::NodeRef _ball;  // the marker model
};

// The result screen ("GameOverUIPanel"): win or lose variant.
class ResultScreenLink : public engine::Component {
public:
    virtual void StartInFo(bool IsWin) = 0;
};

}  // namespace game
