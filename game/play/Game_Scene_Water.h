#pragma once
// The water-course controller on the water game root. One level piece at a time: the ball starts
// at the piece's root and wins at its finish trigger, after which the camera flies to the
// finish viewpoint. It places ball and camera, refills the lives and arms the form changers and
// water checkpoints at a level start, runs the death by water (splash, shark, sinking ball), the
// "broken" death, the respawn, the win flight and the restart, changes the ball's form, serves
// the skin and sky-box previews of the main screen and reports the progress along the piece.
#include <string>

#include "engine/base/math.h"
#include "engine/scene/handles.h"
#include "engine/scene/value.h"
#include "game/play/CourseController.h"

namespace game {

class Game_Scene_Water : public CourseController {
public:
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

    // The piece number the water level counter names now.
    static int currentPiece();

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    engine::Node* instantiatePiece();
    engine::Node* instantiateSkin(int skinIndex, engine::Node& parent) override;
    void bindBallModel() override;
    void sinkInWater();
    void lifeStep();
    // The line for a win flight that a piece's finish cannot show in full.
    void finishPartMissing(const char* part) const;
};

}  // namespace game
