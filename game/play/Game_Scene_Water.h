#pragma once
// The water-course controller on the water game root. One level piece at a time: the ball starts
// at the piece's root and wins at its finish trigger, after which the camera flies to the
// finish viewpoint. It places ball and camera, refills the lives and arms the form changers and
// water checkpoints at a level start, runs the death by water (splash, shark, sinking ball), the
// "broken" death, the respawn, the win flight and the restart, changes the ball's form, serves
// the skin and sky-box previews of the main screen and reports the progress along the piece.
#include <string>

#include "engine/anim/routine.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"
#include "engine/scene/value.h"

namespace game {

class Player_Ball;

class Game_Scene_Water : public engine::Component {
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
    engine::NodeRef Water_Effect;

    // Event handlers.
    void updateSkyBox(const std::string& event_name, const engine::Value& udata);
    void updateBall(const std::string& event_name, const engine::Value& udata);
    void ballDie(const std::string& event_name, const engine::Value& udata);
    void addLevelReset(const std::string& event_name, const engine::Value& udata);
    void gameRestarte(const std::string& event_name, const engine::Value& udata);
    void gameWin(const std::string& event_name, const engine::Value& udata);
    void gameUpdateBall(const std::string& event_name, const engine::Value& udata);

    void initLevel();
    void updatePos();
    // `isGame` true keeps the ball's present form and model (a respawn); false brings a fresh
    // normal-form ball.
    void resetBallPos(bool isGame);
    void resetCameraPos();

    // The ball's behaviour (null before initLevel()).
    Player_Ball* ball() const;
    // The follow node "Ball" under "PlayerRoot".
    engine::Node* followNode() const;
    // The piece number the water level counter names now.
    static int currentPiece();

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    engine::Node* instantiatePiece();
    engine::Node* instantiateSkin(int skinIndex, engine::Node& parent);
    void bindBallModel();
    void sinkInWater();
    void lifeStep();
    engine::Routine RespawnDelay();
    void openResultScreen(bool IsWin);
    void previewCamera(Vec3 cameraLocalPos, Vec3 rigEuler, bool* turningFlag);
};

}  // namespace game
