#pragma once
// The sky-course controller on the sky game root. It keeps two numbered level pieces alive, the
// current one and the next; the ball starts at the current piece's start point and wins by
// touching the next piece's start-gate floor, after which the pieces advance by one. It places
// ball and camera, arms checkpoints and set pieces at a level start, and runs the death,
// respawn, win and restart sequences and the skin and sky-box previews of the main screen.
#include <memory>
#include <string>

#include "engine/anim/tween.h"
#include "engine/base/math.h"
#include "engine/scene/handles.h"
#include "engine/scene/value.h"
#include "game/play/CourseController.h"

namespace engine {
class Template;
}

namespace game {

class Game_Scene : public CourseController {
public:
    engine::NodeRef _deadCollider;
    engine::NodeRef Mecha_Gaoda;
    engine::NodeRef AircraftCarrier_;

    engine::NodeRef _lastLevel, _nextLevel;
    engine::NodeRef _Camerapoint;
    engine::NodeRef GameWin_Effect;
    engine::NodeRef skipPass;
    engine::Tween BallTween;

    // Event handlers.
    void updateSkyBox(const std::string& event_name, const engine::Value& udata);
    void updateBall(const std::string& event_name, const engine::Value& udata);
    void addLevelReset(const std::string& event_name, const engine::Value& udata);
    void ballDie(const std::string& event_name, const engine::Value& udata);
    void gameRestarte(const std::string& event_name, const engine::Value& udata);
    void gameWin(const std::string& event_name, const engine::Value& udata);
    void WinRotate(const std::string& event_name, const engine::Value& udata);

    void createLevel();
    void updatePos();
    void createBall();
    void resetBallPos();
    void resetCameraPos();
    void FindDuiXiang();
    void Btn_Pass();
    void Skip_Pass(int gamepass);
    // The level-jump field's text: a decimal integer jumps there; anything else is logged and ignored.
    void Skip_Pass_Text(const std::string& text);

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    engine::Node* instantiatePiece(int pieceNumber);
    engine::Node* instantiateSkin(int skinIndex, engine::Node& parent) override;
    void bindBallModel() override;
    void lifeStep();
    void winFlightEnded();
    void setSkyBox(int index);
    engine::Node* levelStartPoint(const engine::NodeRef& level) const;

    // The piece a win of this level adds, held from the frame after the level started.
    std::shared_ptr<engine::Template> winPiece_;
    int winPieceNumber_ = 0;
    int64_t winPieceAskedIn_ = 0;
};

}  // namespace game
