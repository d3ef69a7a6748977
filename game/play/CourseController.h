#pragma once
// What the two course controllers (Game_Scene on the sky course, Game_Scene_Water on the water
// course) share under the same names: the camera rig, the ball and its model, the start pose,
// the main screen's skin and sky-box previews, the ball's reset at the start pose and its
// shattering, the result screen and the respawn delay. Each course adds its own pieces, skin
// catalogue, deaths and win.
#include <optional>

#include "engine/anim/routine.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"
#include "engine/scene/value.h"

namespace engine {
class Rigidbody;
}

namespace game {

// Whether an event's user data is the given text (the course events carry names as text).
bool isText(const engine::Value& v, const char* text);

class Player_Ball;

class CourseController : public engine::Component {
public:
    using Vec3 = engine::Vec3;

    engine::NodeRef CameraRoot;
    engine::NodeRef _camera;
    engine::NodeRef _levelRoot;
    engine::NodeRef _playerRoot;
    engine::NodeRef _playerBall;

    engine::NodeRef _followBall;
    engine::NodeRef _curLevel;
    engine::NodeRef _startObj;
    engine::NodeRef _endObj;
    Vec3 _ballStartPos{0};
    Vec3 _ballStartRot{0};
    Vec3 cameraStartPos{0, 1.5f, -3.5f};
    Vec3 cameraStartRot{0, 0, 0};
    Vec3 cameraSkyBoxPos{0, 8, -16};
    Vec3 cameraBallRot{0, 70, 0};
    bool isUpdateSky = false;
    bool isUpdateBall = false;
    engine::NodeRef Ball_Effect;

    // The ball's behaviour (null before the course has built its ball).
    Player_Ball* ball() const;
    // The follow node "Ball" under "PlayerRoot".
    engine::Node* followNode() const;

protected:
    // A skin of the course's catalogue under `parent`; null with a line for an index outside it.
    virtual engine::Node* instantiateSkin(int skinIndex, engine::Node& parent) = 0;
    // Hands the ball model under the follow node to the ball's behaviour.
    virtual void bindBallModel() = 0;

    // The skin preview ("updateBall"): opening turns the camera to the ball's face, closing turns it
    // back, an index puts that skin on the ball. True when a skin was put on.
    bool previewBall(const engine::Value& udata);
    // The sky-box preview ("updateSkyBox"): opening swings the camera out to show the sky, closing
    // brings it back. The index of a sky box to show, which the course takes from its catalogue.
    std::optional<int> previewSkyBox(const engine::Value& udata);
    void previewCamera(Vec3 cameraLocalPos, Vec3 rigEuler, bool* turningFlag);

    // Stops the ball and holds it kinematic for a reset; its body, if it has one.
    engine::Rigidbody* holdBall();
    // Puts the held ball back together at the start pose and lets the body go.
    void releaseBallAtStart(engine::Rigidbody* body);
    // The ball model breaks: the intact model hides and its shards show.
    void shatterBall();

    void openResultScreen(bool IsWin);
    // Play resumes half a second after a respawn.
    engine::Routine RespawnDelay();
};

}  // namespace game
