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
#include "game/core/PlayerPrefsMgr.h"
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

void playClip(const char* clip) {
    AudionSoundMgr::Instance().Play_Sound(AudionSoundMgr::LoadClip(clip), false, 1);
}

}  // namespace

// Play stops before the cause is examined, which also keeps gameWin from paying a win during the
// death sequence. An empty payload costs a life at once, DeadCollider sinks the ball first, and
// "broken" shatters it first.
void Game_Scene_Water::ballDie(const std::string&, const engine::Value& udata) {
    Common::isGame = false;
    if (std::holds_alternative<std::monostate>(udata)) return lifeStep();
    if (isText(udata, EventName::DeadCollider)) return sinkInWater();
    if (!isText(udata, EventName::broken)) return;

    playClip("breach");
    shatterBall();
    // With no rig there is no tween whose completion could call lifeStep, so it is called
    // directly.
    if (!CameraRoot) return lifeStep();
    Node& rig = *CameraRoot;
    engine::tween::localMove(rig, rig.localPosition() - rig.forward(), 2)
        .onComplete([self = engine::Ref<Game_Scene_Water>(this)] {
            if (self) self->lifeStep();
        });
}

// Two tweens run side by side: the shark swims for 1.8 seconds and the ball sinks for 2, so the
// shark arrives 0.2 seconds before the life step resets the scene.
void Game_Scene_Water::sinkInWater() {
    playClip("Fallintowater");
    const engine::Ref<Game_Scene_Water> self(this);
    const Node* sharkRoot = node().find("SharkRoot");
    Node* shark = sharkRoot ? sharkRoot->child(0) : nullptr;
    auto* actor = shark ? shark->getComponent<SharkLink>() : nullptr;
    // Held false for the swim and set true when the shark arrives.
    if (actor) actor->IsBool = false;

    const Vec3 model = _followBall ? _followBall->position() : _playerBall->position();
    // The splash and the shark's goal lie under the model at the shark's height: a model at (3, 1,
    // 8) and a shark at y = -0.5 give (3, -0.5, 8). Without a shark the model's own height is
    // used.
    const Vec3 p{model.x, shark ? shark->position().y : model.y, model.z};
    if (Water_Effect) {
        Water_Effect->setPosition(p);
        Water_Effect->setActive(true);
        if (auto* splash = Water_Effect->getComponent<engine::ParticleSystem>()) splash->play();
    }
    if (shark && actor) {
        // The callbacks hold a Ref to the component, not a bare pointer, since the shark may be
        // destroyed while it still swims.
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
    // The sinking tween is what ends this sequence, so without a follow node the life step has to
    // be taken here.
    if (!follow) return lifeStep();
    engine::tween::localMoveY(*follow, follow->localPosition().y - 4, 2)
        .onUpdate([self] {
            if (!self || !self->CameraRoot) return;
            Node& rig = *self->CameraRoot;
            const Vec3 at = rig.localPosition();
            // Interpolating towards y - 1 by the frame time lowers the rig by about one unit per
            // second, so it drops about 2 units while the ball drops 4.
            rig.setLocalPosition({at.x, engine::lerp(at.y, at.y - 1, self->time().frameDeltaTime), at.z});
        })
        .onComplete([self] {
            if (!self) return;
            // The respawn or result screen comes first, and the splash is hidden afterwards in
            // both cases.
            self->lifeStep();
            if (self->Water_Effect) self->Water_Effect->setActive(false);
        });
}

// The count is tested before it is lowered, so the 5 lives set at a level start allow five
// respawns and the sixth death opens the result screen. The ball keeps its present form, because
// resetBallPos gets true.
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

void Game_Scene_Water::gameWin(const std::string&, const engine::Value&) {
    // A ball that rolls through the finish again while the flight runs wins nothing more.
    if (!Common::isGame) return;
    Common::isGame = false;
    // A piece whose finish lacks a part of the win flight still pays its win: the flight is cut
    // short, never left waiting for a part that is not there.
    Node* finish = _curLevel ? _curLevel->find("PointRoot/GameWin") : nullptr;
    if (!finish) {
        finishPartMissing("PointRoot/GameWin");
        return openResultScreen(true);
    }
    // Copied into the camera callback below, so aiming does not depend on the finish node during
    // the flight.
    const Vec3 W = finish->position();
    // These parts are found by child position: the fifth is shown and the first hidden. Reordering
    // the finish's children would switch the wrong ones.
    if (Node* cheer = finish->child(4)) cheer->setActive(true);
    if (Node* idle = finish->child(0)) idle->setActive(false);
    if (Node* ballWin = finish->find("BallWin")) {
        // Moves the skin model itself, not the follow node or the physics ball. With isGame
        // cleared, modelStep no longer shifts its parent during the flight.
        if (_followBall) engine::tween::move(*_followBall, ballWin->position(), 2);
    } else {
        finishPartMissing("BallWin");
    }

    Node* viewpoint = finish->find("CameraPoint_Win");
    if (!viewpoint) finishPartMissing("CameraPoint_Win");
    // The result screen normally waits for the camera tween. With no camera or viewpoint there is
    // nothing to wait for, so it opens at once.
    if (!_camera || !viewpoint) return openResultScreen(true);
    engine::tween::move(*_camera, viewpoint->position(), 2)
        .onUpdate([self = engine::Ref<Game_Scene_Water>(this), W] {
            if (!self || !self->_camera) return;
            Node& cam = *self->_camera;
            // When the camera is practically on the finish, the direction has no usable length to
            // normalise, and the last rotation is kept.
            if (glm::distance(W, cam.position()) > 1e-3f)
                cam.setRotation(engine::lookRotation(engine::normalized(W - cam.position())));
        })
        .onComplete([self = engine::Ref<Game_Scene_Water>(this)] {
            if (self) self->openResultScreen(true);
        });
}

// Only logs, with the piece number and the part's name; the caller decides how the win goes on.
void Game_Scene_Water::finishPartMissing(const char* part) const {
    engine::log::error("GameLevels/Water_Levels/Water_Level" + std::to_string(currentPiece()) +
                       " 的终点缺少 " + part + "，胜利照常结算");
}

// Same order as initLevel: the piece, then its start pose, then ball and camera. Passing false
// returns a ball that had changed form to the normal mass, radius and model.
void Game_Scene_Water::gameRestarte(const std::string&, const engine::Value&) {
    if (_curLevel) _curLevel->destroy();
    _curLevel = NodeRef(instantiatePiece());
    updatePos();
    resetBallPos(false);
    resetCameraPos();
}

void Game_Scene_Water::updateBall(const std::string&, const engine::Value& udata) {
    if (!previewBall(udata)) return;
    // StartInfo runs only after a successful preview and puts the ball's flags and camera offset
    // back to their starting values.
    if (Player_Ball* b = ball()) b->StartInfo();
}

// One catalogue entry drives both the sky and the water, so they change together. The index is
// checked at both ends first; a bad one is logged and changes neither. The water surfaces get the
// mood even if the camera has no lens.
void Game_Scene_Water::updateSkyBox(const std::string&, const engine::Value& udata) {
    const std::optional<int> index = previewSkyBox(udata);
    if (!index) return;
    const auto& skies = LoadMgr::Instance().game_SkyBox.SkyBox_Skin_Water;
    if (*index < 0 || *index >= static_cast<int>(skies.size())) {
        engine::log::error("sky box " + std::to_string(*index) + " is not in the water sky-box catalogue");
        return;
    }
    const std::string& sky = skies[static_cast<size_t>(*index)];
    auto* lens = _camera ? _camera->getComponent<engine::render::Camera>() : nullptr;
    if (lens) ShowSkyBox(*lens, node(), sky);
    for (WaterSurface* sea : node().getComponentsInChildren<WaterSurface>()) sea->showMood(sky);
}

}  // namespace game
