// The sky controller's run sequences: death and respawn, the win flight and victory spin,
// restart, and the skin and sky-box previews of the main screen.
#include <algorithm>

#include "engine/anim/routines.h"
#include "engine/anim/tween_targets.h"
#include "engine/base/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/scene/camera.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "game/core/Analytics.h"
#include "game/core/AudionSoundMgr.h"
#include "game/core/Common.h"
#include "game/core/Counts.h"
#include "game/core/EventMgr.h"
#include "game/core/EventName.h"
#include "game/core/LoadMgr.h"
#include "game/core/LoadingUIPanel.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/play/CourseLinks.h"
#include "game/play/CoursePreview.h"
#include "game/play/Game_Scene.h"
#include "game/play/Player_Ball.h"
#include "game/play/SkyBoxMood.h"
#include "game/play/SkyPieces.h"

namespace game {

using engine::Node;
using engine::NodeRef;
using engine::Vec3;

namespace {

// Null when the handle is empty or the node carries no Rigidbody, so callers test the result
// before they switch the body's kinematic state.
engine::Rigidbody* bodyOf(const NodeRef& ball) {
    return ball ? ball->getComponent<engine::Rigidbody>() : nullptr;
}

}  // namespace

// The Close_Ball_Anim event goes out for each death. A "broken" payload with a camera root delays
// the life step until the pull-back tween completes; other deaths reach lifeStep in the same call.
void Game_Scene::ballDie(const std::string&, const engine::Value& udata) {
    EventMgr::Instance().Emit(EventName::Ball_Anim, std::string(EventName::Close_Ball_Anim));
    if (!isText(udata, EventName::broken) || !CameraRoot) return lifeStep();

    AudionSoundMgr::Instance().Play_Sound(AudionSoundMgr::LoadClip("breach"), false, 1);
    shatterBall();
    Node& rig = *CameraRoot;
    // The rig backs away along its own forward direction for two seconds. The callback holds a Ref
    // and tests it, because the controller may be destroyed before the tween ends.
    engine::tween::localMove(rig, rig.localPosition() - rig.forward(), 2)
        .onComplete([self = engine::Ref<Game_Scene>(this)] {
            if (self) self->lifeStep();
        });
}

// Hp counts the respawns left and is tested before it is lowered. With Hp at 1, this death
// respawns the ball and stores 0; the next death finds 0, clears isGame and opens the losing
// result screen.
void Game_Scene::lifeStep() {
    PlayerPrefsMgr& p = PlayerPrefsMgr::Instance();
    if (p.Hp <= 0) {
        Common::isGame = false;
        resetCameraPos();
        if (p.GamePass == 1) Analytics::EventWithName("第一关失败");
        openResultScreen(false);
        return;
    }
    // Lowered and saved before updateResetBall goes out, so a listener that reads the count sees
    // the new value.
    p.Hp = SaturatingAdd(p.Hp, -1);
    p.SaveGame_Data();
    EventMgr::Instance().Emit(EventName::updateResetBall);
    resetCameraPos();
    resetBallPos();
    startRoutine(*this, RespawnDelay());
}

// Shifts the course by one piece and flies ball and camera to its start. The current piece becomes
// the last one, the next becomes current, and a new next is built. The finished piece stays in the
// scene during the flight; winFlightEnded destroys it.
void Game_Scene::gameWin(const std::string&, const engine::Value&) {
    Common::isGame = false;
    // A kinematic body is not driven by gravity or contacts, so physics cannot pull the ball off
    // the tweened path. winFlightEnded hands it back to the simulation.
    if (auto* body = bodyOf(_playerBall)) body->setIsKinematic(true);

    if (_lastLevel) _lastLevel->destroy();
    _lastLevel = _curLevel;
    scene().resources().releaseUnused();
    _curLevel = _nextLevel;
    const PlayerPrefsMgr& p = PlayerPrefsMgr::Instance();
    _nextLevel = NodeRef(instantiatePiece(SkyPieces::afterWin(p.GamePass, p.MaxGamePass)));

    // Must follow the shift above, since the viewpoint belongs to the piece the camera flies to.
    // Without it the rig heads for _ballStartPos and keeps its rotation.
    _Camerapoint = NodeRef(_curLevel ? _curLevel->find("BeGin/StartPoint/Cube") : nullptr);
    if (!_Camerapoint)
        engine::log::error("GameLevels/Sky_Levels/Level" +
                           std::to_string(SkyPieces::next(p.GamePass, p.MaxGamePass)) +
                           " 缺少镜头点 BeGin/StartPoint/Cube，镜头飞向起点");
    updatePos();
    if (Ball_Effect) {
        Ball_Effect->setPosition(_ballStartPos);
        Ball_Effect->setActive(true);
    }
    if (!CameraRoot || !_camera || !_playerBall) return;

    const Vec3 cameraTarget = _Camerapoint ? _Camerapoint->position() : _ballStartPos;
    engine::tween::move(*CameraRoot, cameraTarget, 1.5f);
    engine::tween::move(*_playerBall, _ballStartPos, 1.5f)
        .onUpdate([self = engine::Ref<Game_Scene>(this)] {
            if (!self || !self->CameraRoot || !self->_camera) return;
            Node* follow = self->followNode();
            if (follow) follow->setPosition(self->_playerBall->position());
            // Both easings below cover a share of the remaining way per frame. At 0.02 s the
            // rotation closes 10% of its gap and the camera offset 6%; the clamp stops a frame
            // longer than a third of a second from overshooting.
            const float dt = self->time().frameDeltaTime;
            Node& rig = *self->CameraRoot;
            if (self->_Camerapoint)
                rig.setRotation(engine::slerp(rig.rotation(), self->_Camerapoint->rotation(), dt * 5));
            if (follow) follow->setRotation(rig.rotation());
            Node& cam = *self->_camera;
            cam.setLocalPosition(
                engine::lerp(cam.localPosition(), Vec3(0, 2.5f, -3), std::clamp(dt * 3, 0.0f, 1.0f)));
        })
        .onComplete([self = engine::Ref<Game_Scene>(this)] {
            if (self) self->winFlightEnded();
        });
}

// Second stage of the win, reached from the ball tween's completion. The rig moves from the
// viewpoint to the ball's start while the camera backs off, and the panel opens without waiting
// for either.
void Game_Scene::winFlightEnded() {
    engine::tween::move(*CameraRoot, _ballStartPos, 1.5f);
    _camera->setLocalEulerAngles(Vec3(0));
    if (_lastLevel) _lastLevel->destroy();

    // The spin begins once the camera has backed off. One turn takes 32 seconds, 11.25 degrees per
    // second, and since 360 degrees ends where it began, each linear restart is seamless. The
    // handle is kept in BallTween because an endless loop has to be stopped by WinRotate.
    engine::tween::localMove(*_camera, {0, 3, -5}, 1.5f).onComplete([self = engine::Ref<Game_Scene>(this)] {
        if (!self || !self->CameraRoot) return;
        Node& rig = *self->CameraRoot;
        self->BallTween = engine::tween::localRotate(rig, rig.localEulerAngles() + Vec3(0, 360, 0), 32,
                                                     engine::RotateMode::Beyond360)
                              .setEase(engine::Ease::Linear)
                              .setLoops(-1, engine::LoopType::Restart);
    });
    if (Node* follow = followNode()) follow->setPosition(_playerBall->position());

    const PlayerPrefsMgr& p = PlayerPrefsMgr::Instance();
    // Fewer than three keys lead to the winning result screen; from three on, the box panel opens
    // in its place, and the first-level analytics event is not sent.
    if (p.GameKey < 3) {
        if (p.GamePass == 1) Analytics::EventWithName("第一关胜利");
        openResultScreen(true);
    } else {
        OpenPanel(scene(), LoadMgr::Instance().game_UIPanel.OpenBoxUIPanel, "OpenBoxUIPanel");
    }
    if (auto* body = bodyOf(_playerBall)) body->setIsKinematic(false);
}

// Kills the endless spin first; otherwise it would go on writing the rig's rotation against the
// one-second turn back to the start heading.
void Game_Scene::WinRotate(const std::string&, const engine::Value&) {
    BallTween.kill();
    BallTween = {};
    if (Ball_Effect) Ball_Effect->setActive(false);
    if (CameraRoot) engine::tween::rotate(*CameraRoot, _ballStartRot, 1).setEase(engine::Ease::Linear);
    if (_camera) engine::tween::localMove(*_camera, {0, 1.5f, -3.5f}, 1);
}

// Replaces the current piece only; _lastLevel and _nextLevel stay as they are. The new piece must
// exist before updatePos, and the camera and ball resets come after that.
void Game_Scene::gameRestarte(const std::string&, const engine::Value&) {
    if (_curLevel) _curLevel->destroy();
    // Ends free look and restores the same camera offset that StartInfo sets.
    if (Player_Ball* b = ball()) {
        b->IsFreemovingperspective = false;
        b->cameraStartPos = {0, 3, -4};
    }
    const PlayerPrefsMgr& p = PlayerPrefsMgr::Instance();
    _curLevel = NodeRef(instantiatePiece(SkyPieces::current(p.GamePass, p.MaxGamePass)));
    updatePos();
    resetCameraPos();
    resetBallPos();
}

void Game_Scene::updateBall(const std::string&, const engine::Value& udata) {
    previewBall(udata);
}

void Game_Scene::updateSkyBox(const std::string&, const engine::Value& udata) {
    if (const std::optional<int> index = previewSkyBox(udata)) setSkyBox(*index);
}

// The index is checked at both ends before the cast to size_t, which would turn -1 into a huge
// number. A bad index is logged and the present sky stays.
void Game_Scene::setSkyBox(int index) {
    const auto& skies = LoadMgr::Instance().game_SkyBox.SkyBox_Skin;
    if (index < 0 || index >= static_cast<int>(skies.size())) {
        engine::log::error("sky box " + std::to_string(index) + " is not in the sky-box catalogue");
        return;
    }
    auto* lens = _camera ? _camera->getComponent<engine::render::Camera>() : nullptr;
    if (lens) ShowSkyBox(*lens, node(), skies[static_cast<size_t>(index)]);
}

}  // namespace game
