/*
 * Reacts to the player ball entering a checkpoint or a size changer. Each trigger filters out
 * other bodies and uses a flag to act once. `ResetBall` writes the respawn pose into the sky
 * controller and a life into the profile, while `Resurgence` writes the pose through the pointers
 * of its link. `BallConversion` needs `updateBall` to have built its model first, since its
 * trigger does nothing without one.
 */
#include "game/props/Checkpoints.h"

#include <string>

#include "engine/anim/tween_targets.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "game/core/Common.h"
#include "game/core/Counts.h"
#include "game/core/EventMgr.h"
#include "game/core/EventName.h"
#include "game/core/LoadMgr.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/play/Game_Scene.h"
#include "game/play/Player_Ball.h"
#include "game/props/Pickups.h"
#include "game/props/PropSupport.h"

namespace game {
namespace {

// The ball-form name of a changer type.
const char* FormName(int32_t ballType) {
    switch (ballType) {
        case 1:
            return BallSize::smallBall;
        case 2:
            return BallSize::bigBall;
        // Type 0 and any unknown value both give the normal ball.
        default:
            return BallSize::normalBall;
    }
}

}  // namespace

// --- ResetBall --------------------------------------------------------------------------------

void ResetBall::onUpdate() {
    // Scaling by frame time keeps the spin independent of frame rate: at 300 degrees per second, a
    // frame of 1/60 second turns it 5 degrees. The marker is gone once the checkpoint is taken,
    // hence the test.
    if (engine::Node* marker = _ball.get()) marker->rotate({0, speed * time().deltaTime, 0});
}

void ResetBall::onTriggerEnter(const engine::Contact& contact) {
    if (!IsPlayerBall(contact) || isGet) return;
    PlayClip("spawnPoint");
    isGet = true;
    // Without a controller the pose is skipped, but the life is still given.
    if (Game_Scene* controller = _Game_Scene.get()) {
        controller->_ballStartRot = node().eulerAngles();
        controller->_ballStartPos = node().position() + engine::Vec3(0, 0.6f, 0);
    }
    PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    // Lives are capped at 5 before the save: 3 becomes 4, while 5 becomes 6 and is cut back to 5.
    // The saturating add keeps a huge stored count from wrapping round.
    profile.Hp = SaturatingAdd(profile.Hp, 1);
    OpenTip("GetHp");
    if (profile.Hp > 5) profile.Hp = 5;
    profile.SaveGame_Data();
    if (engine::Node* marker = _ball.get()) marker->destroy();
    EventMgr::Instance().Emit(EventName::PlayerCollect, std::string(EventName::HP));
}

// --- Resurgence -------------------------------------------------------------------------------

void Resurgence::onTriggerEnter(const engine::Contact& contact) {
    if (!IsPlayerBall(contact) || _isEat) return;
    _isEat = true;
    if (!_gameRootCtrl.controller) return;
    // The water checkpoint keeps its node's local rotation, not the world one.
    *_gameRootCtrl._ballStartPos = node().position() + engine::Vec3(0, 0.5f, 0);
    *_gameRootCtrl._ballStartRot = node().localEulerAngles();
}

// --- BallConversion ---------------------------------------------------------------------------

void BallConversion::updateBall() {
    // The old model goes and the reference is cleared first, so an early return below leaves the
    // changer inert instead of holding a dead model.
    if (engine::Node* old = _ball.get()) old->destroy();
    _ball.reset();

    const auto& skins = LoadMgr::Instance().game_BallSkin.Ball_Skin_water;
    const int skin = PlayerPrefsMgr::Instance().NowPlayerBallSkin_Water;
    if (skin < 0 || skin >= static_cast<int>(skins.size())) {
        engine::log::error(node().name() + ": no water ball skin " + std::to_string(skin));
        return;
    }
    engine::Node* model = node().scene().instantiate(skins[static_cast<size_t>(skin)]);
    if (!model) return;
    _ball = model;
    if (ballType == 1) model->setLocalScale(engine::Vec3(0.7f));
    if (ballType == 2) model->setLocalScale(engine::Vec3(1.3f));
    if (engine::Node* body = model->find("_bodyRoot")) body->setActive(false);

    // The model moves up to this node's grandparent, or to no parent. Its world position is set
    // afterwards, so it ends 2 units above this node whatever the new parent's transform.
    engine::Node* parent = node().parent();
    model->setParent(parent ? parent->parent() : nullptr);
    model->setPosition(node().position() + engine::Vec3(0, 2, 0));

    // Read after the reparenting, because the tween works on local angles and must hold the new
    // local x and z.
    curRota = model->localEulerAngles();
    engine::tween::localRotate(*model, {curRota.x, 360, curRota.z}, speed, engine::RotateMode::Beyond360)
        .setEase(engine::Ease::Linear)
        .setLoops(-1);
}

void BallConversion::onTriggerEnter(const engine::Contact& contact) {
    if (!IsPlayerBall(contact) || !_ball || _isEat) return;
    _ballController = contact.other->getComponent<Player_Ball>();
    // Hidden, not destroyed: the reference stays set and the next `updateBall` removes the model.
    _ball->setActive(false);
    _isEat = true;
    if (Player_Ball* ball = _ballController.get())
        ball->gameUpdateBall(FormName(ballType), node().position());
}

}  // namespace game
