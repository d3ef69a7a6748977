#pragma once
// Behaviours of the libraries that build on this one (course props, screens) which the course
// controllers drive. The controller creates or finds them by registry type name and reaches them
// through these bases; a type that is not registered, or a node without it, is skipped.
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"

namespace game {

class Game_Scene;
class Game_Scene_Water;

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

// The respawn pose a water checkpoint overwrites: the water controller's `_ballStartPos` and
// `_ballStartRot`, written only while that controller lives.
struct RespawnPose {
    engine::Ref<engine::Component> controller;
    engine::Vec3* _ballStartPos = nullptr;
    engine::Vec3* _ballStartRot = nullptr;
};

// The water checkpoint ("Resurgence"), given the controller's respawn pose at a level start.
class WaterCheckpointLink : public engine::Component {
public:
    RespawnPose _gameRootCtrl;
};

// The water course's form changer ("BallConversion").
class FormChangerLink : public engine::Component {
public:
    // Builds (or rebuilds) the display model.
    virtual void updateBall() = 0;
};

// The shark set piece ("Shark"): patrols while `IsBool`; the water controller clears it while it
// swims the shark to a fallen ball and sets it again afterwards.
class SharkLink : public engine::Component {
public:
    bool IsBool = true;
};

// The result screen ("GameOverUIPanel"): win or lose variant.
class ResultScreenLink : public engine::Component {
public:
    virtual void StartInFo(bool IsWin) = 0;
};

}  // namespace game
