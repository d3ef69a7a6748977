// The water controller's run sequences: death by water with the splash, the shark and the
// sinking ball, the "broken" death, the life step, the win flight to the finish viewpoint,
// restart, and the skin and sky-box previews of the main screen.
#include "engine/anim/particle_system.h"
#include "engine/anim/routines.h"
#include "engine/anim/tween_targets.h"
#include "engine/base/log.h"
#include "engine/render/scene/camera.h"
#include "engine/scene/scene.h"
#include "game/core/AudionSoundMgr.h"
#include "game/core/Common.h"
#include "game/core/EventMgr.h"
#include "game/core/EventName.h"
#include "game/core/LoadMgr.h"
#include "game/core/LoadingUIPanel.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/play/BreakJolt.h"
#include "game/play/CourseLinks.h"
#include "game/play/CoursePreview.h"
#include "game/play/Game_Scene_Water.h"
#include "game/play/Player_Ball.h"
#include "game/play/SkyBoxMood.h"
#include "game/play/WaterSurface.h"

namespace game {

using engine::Node;
using engine::NodeRef;
using engine::Vec3;

namespace {

bool isText(const engine::Value& v, const char* text) {
    const auto* s = std::get_if<std::string>(&v);
    return s && *s == text;
}

void playClip(const char* clip) {
    AudionSoundMgr::Instance().Play_Sound(AudionSoundMgr::LoadClip(clip), false, 1);
}

}  // namespace

void Game_Scene_Water::ballDie(const std::string&, const engine::Value& udata) {
    Common::isGame = false;
    if (std::holds_alternative<std::monostate>(udata)) return lifeStep();
    if (isText(udata, EventName::DeadCollider)) return sinkInWater();
    if (!isText(udata, EventName::broken)) return;

    playClip("breach");
    if (_followBall) {
        if (Node* intact = _followBall->child(0)) intact->setActive(false);
        if (Node* shards = _followBall->child(1)) shards->setActive(true);
    }
    if (_camera) BreakJolt(*_camera);
    if (!CameraRoot) return lifeStep();
    Node& rig = *CameraRoot;
    engine::tween::localMove(rig, rig.localPosition() - rig.forward(), 2)
        .onComplete([self = engine::Ref<Game_Scene_Water>(this)] {
            if (self) self->lifeStep();
        });
}

void Game_Scene_Water::sinkInWater() {
    playClip("Fallintowater");
    const engine::Ref<Game_Scene_Water> self(this);
    const Node* sharkRoot = node().find("SharkRoot");
    Node* shark = sharkRoot ? sharkRoot->child(0) : nullptr;
    auto* actor = shark ? shark->getComponent<SharkLink>() : nullptr;
    if (actor) actor->IsBool = false;

    const Vec3 model = _followBall ? _followBall->position() : _playerBall->position();
    const Vec3 p{model.x, shark ? shark->position().y : model.y, model.z};
    if (Water_Effect) {
        Water_Effect->setPosition(p);
        Water_Effect->setActive(true);
        if (auto* splash = Water_Effect->getComponent<engine::ParticleSystem>()) splash->play();
    }
    if (shark && actor) {
        const engine::Ref<SharkLink> swimmer(actor);
        engine::tween::move(*shark, p, 1.8f)
            .onUpdate([swimmer, p] {
                if (swimmer) engine::tween::lookAt(swimmer->node(), p, 0.1f);
            })
            .onComplete([swimmer] {
                if (swimmer) swimmer->IsBool = true;
            });
    }
    Node* follow = followNode();
    if (!follow) return lifeStep();
    engine::tween::localMoveY(*follow, follow->localPosition().y - 4, 2)
        .onUpdate([self] {
            if (!self || !self->CameraRoot) return;
            Node& rig = *self->CameraRoot;
            const Vec3 at = rig.localPosition();
            rig.setLocalPosition({at.x, engine::lerp(at.y, at.y - 1, self->time().frameDeltaTime), at.z});
        })
        .onComplete([self] {
            if (!self) return;
            self->lifeStep();
            if (self->Water_Effect) self->Water_Effect->setActive(false);
        });
}

void Game_Scene_Water::lifeStep() {
    PlayerPrefsMgr& p = PlayerPrefsMgr::Instance();
    if (p.Hp_water <= 0) {
        resetCameraPos();
        openResultScreen(false);
        return;
    }
    p.Hp_water -= 1;
    p.SaveGame_Data();
    EventMgr::Instance().Emit(EventName::updateResetBall);
    resetBallPos(true);
    resetCameraPos();
    startRoutine(*this, RespawnDelay());
}

engine::Routine Game_Scene_Water::RespawnDelay() {
    co_await engine::WaitSeconds(0.5f);
    Common::isGame = true;
}

void Game_Scene_Water::openResultScreen(bool IsWin) {
    Node* panel = OpenPanel(scene(), LoadMgr::Instance().game_UIPanel.GameOverUIPanel, "GameOverUIPanel");
    if (!panel) return;
    if (auto* screen = dynamic_cast<ResultScreenLink*>(panel->getComponent("GameOverUIPanel")))
        screen->StartInFo(IsWin);
}

void Game_Scene_Water::gameWin(const std::string&, const engine::Value&) {
    // A ball that rolls through the finish again while the flight runs wins nothing more.
    if (!Common::isGame) return;
    Common::isGame = false;
    Node* finish = _curLevel ? _curLevel->find("PointRoot/GameWin") : nullptr;
    if (!finish) return;
    const Vec3 W = finish->position();
    if (Node* cheer = finish->child(4)) cheer->setActive(true);
    if (Node* idle = finish->child(0)) idle->setActive(false);
    if (Node* ballWin = finish->find("BallWin"); ballWin && _followBall)
        engine::tween::move(*_followBall, ballWin->position(), 2);

    Node* viewpoint = finish->find("CameraPoint_Win");
    if (!_camera || !viewpoint) return openResultScreen(true);
    engine::tween::move(*_camera, viewpoint->position(), 2)
        .onUpdate([self = engine::Ref<Game_Scene_Water>(this), W] {
            if (!self || !self->_camera) return;
            Node& cam = *self->_camera;
            if (glm::distance(W, cam.position()) > 1e-3f)
                cam.setRotation(engine::lookRotation(engine::normalized(W - cam.position())));
        })
        .onComplete([self = engine::Ref<Game_Scene_Water>(this)] {
            if (self) self->openResultScreen(true);
        });
}

void Game_Scene_Water::gameRestarte(const std::string&, const engine::Value&) {
    if (_curLevel) _curLevel->destroy();
    _curLevel = NodeRef(instantiatePiece());
    updatePos();
    resetBallPos(false);
    resetCameraPos();
}

void Game_Scene_Water::previewCamera(Vec3 cameraLocalPos, Vec3 rigEuler, bool* turningFlag) {
    if (!CameraRoot || !_camera) return;
    PreviewCamera(*CameraRoot, *_camera, cameraLocalPos, rigEuler, engine::Ref<engine::Component>(this),
                  turningFlag);
}

void Game_Scene_Water::updateBall(const std::string&, const engine::Value& udata) {
    if (isText(udata, EventName::value_OpenBall)) {
        if (Ball_Effect && _playerBall) {
            Ball_Effect->setPosition(_playerBall->position());
            Ball_Effect->setActive(true);
        }
        previewCamera({0, 0, -3.5f}, _ballStartRot + Vec3(15, 180, 0), &isUpdateBall);
    } else if (isText(udata, EventName::value_CloseBall)) {
        isUpdateBall = false;
        if (Ball_Effect) Ball_Effect->setActive(false);
        if (_followBall) _followBall->setLocalEulerAngles(Vec3(0));
        previewCamera({0, 1.5f, -3.5f}, _ballStartRot, nullptr);
    } else if (const auto* index = std::get_if<int32_t>(&udata)) {
        Node* follow = followNode();
        if (!follow) return;
        if (_followBall) _followBall->destroy();
        _followBall = NodeRef(instantiateSkin(*index, *follow));
        bindBallModel();
        if (Player_Ball* b = ball()) b->StartInfo();
    }
}

void Game_Scene_Water::updateSkyBox(const std::string&, const engine::Value& udata) {
    if (isText(udata, EventName::value_OpenSky)) {
        previewCamera(cameraSkyBoxPos, _ballStartRot + cameraBallRot, &isUpdateSky);
    } else if (isText(udata, EventName::value_CloseSky)) {
        isUpdateSky = false;
        previewCamera({0, 1.5f, -3.5f}, _ballStartRot, nullptr);
    } else if (const auto* index = std::get_if<int32_t>(&udata)) {
        const auto& skies = LoadMgr::Instance().game_SkyBox.SkyBox_Skin_Water;
        if (*index < 0 || *index >= static_cast<int>(skies.size())) {
            engine::log::error("sky box " + std::to_string(*index) +
                               " is not in the water sky-box catalogue");
            return;
        }
        const std::string& sky = skies[static_cast<size_t>(*index)];
        auto* lens = _camera ? _camera->getComponent<engine::render::Camera>() : nullptr;
        if (lens) ShowSkyBox(*lens, node(), sky);
        for (WaterSurface* sea : node().getComponentsInChildren<WaterSurface>()) sea->showMood(sky);
    }
}

}  // namespace game
