/*
 * Carries out the steps both courses share, from the main screen's previews to a broken ball and
 * its reset. Preview events arrive as an engine::Value: text opens or closes a preview, an int32
 * picks a catalogue entry. A reset is a pair of calls, holdBall and then releaseBallAtStart with
 * the body the first one returned. Both the previews and the reset work from the start pose, so
 * the derived course has to set _ballStartPos and _ballStartRot first.
 */
#include "game/play/CourseController.h"

#include "engine/anim/routines.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "game/core/Common.h"
#include "game/core/EventName.h"
#include "game/core/LoadMgr.h"
#include "game/core/LoadingUIPanel.h"
#include "game/play/BreakJolt.h"
#include "game/play/CourseLinks.h"
#include "game/play/CoursePreview.h"
#include "game/play/Player_Ball.h"

namespace game {

using engine::Node;
using engine::NodeRef;
using engine::Vec3;

// A value of another type compares as false, so an int32 index falls through to the index branch
// of the previews.
bool isText(const engine::Value& v, const char* text) {
    const auto* s = std::get_if<std::string>(&v);
    return s && *s == text;
}

Player_Ball* CourseController::ball() const {
    return _playerBall ? _playerBall->getComponent<Player_Ball>() : nullptr;
}

Node* CourseController::followNode() const {
    return _playerRoot ? _playerRoot->find("Ball") : nullptr;
}

void CourseController::previewCamera(Vec3 cameraLocalPos, Vec3 rigEuler, bool* turningFlag) {
    if (!CameraRoot || !_camera) return;
    PreviewCamera(*CameraRoot, *_camera, cameraLocalPos, rigEuler, engine::Ref<engine::Component>(this),
                  turningFlag);
}

bool CourseController::previewBall(const engine::Value& udata) {
    if (isText(udata, EventName::value_OpenBall)) {
        if (Ball_Effect && _playerBall) {
            Ball_Effect->setPosition(_playerBall->position());
            Ball_Effect->setActive(true);
        }
        // The model does not turn yet: PreviewCamera sets isUpdateBall when the rig's rotation
        // ends.
        previewCamera({0, 0, -3.5f}, _ballStartRot + Vec3(15, 180, 0), &isUpdateBall);
    } else if (isText(udata, EventName::value_CloseBall)) {
        isUpdateBall = false;
        if (Ball_Effect) Ball_Effect->setActive(false);
        // Takes back the turn the preview added to the model.
        if (_followBall) _followBall->setLocalEulerAngles(Vec3(0));
        previewCamera({0, 1.5f, -3.5f}, _ballStartRot, nullptr);
    } else if (const auto* index = std::get_if<int32_t>(&udata)) {
        Node* follow = followNode();
        if (!follow) return false;
        if (_followBall) _followBall->destroy();
        _followBall = NodeRef(instantiateSkin(*index, *follow));
        bindBallModel();
        return true;
    }
    return false;
}

std::optional<int> CourseController::previewSkyBox(const engine::Value& udata) {
    if (isText(udata, EventName::value_OpenSky)) {
        previewCamera(cameraSkyBoxPos, _ballStartRot + cameraBallRot, &isUpdateSky);
    } else if (isText(udata, EventName::value_CloseSky)) {
        isUpdateSky = false;
        previewCamera({0, 1.5f, -3.5f}, _ballStartRot, nullptr);
    } else if (const auto* index = std::get_if<int32_t>(&udata)) {
        return *index;
    }
    return std::nullopt;
}

engine::Rigidbody* CourseController::holdBall() {
    auto* body = _playerBall ? _playerBall->getComponent<engine::Rigidbody>() : nullptr;
    if (body) {
        // Both speeds are cleared so that the ball starts from rest when releaseBallAtStart lets
        // the body go.
        body->setVelocity(Vec3(0));
        body->setAngularVelocity(Vec3(0));
        body->setIsKinematic(true);
    }
    return body;
}

void CourseController::releaseBallAtStart(engine::Rigidbody* body) {
    if (_followBall) {
        if (Node* intact = _followBall->child(0)) intact->setActive(true);
        if (Node* shards = _followBall->child(1)) {
            shards->setActive(false);
            // Shards are gathered at their local origin while hidden, so the next shatterBall
            // shows them together again.
            for (const auto& shard : shards->children()) shard->setLocalPosition(Vec3(0));
        }
    }
    const engine::Quat rot = engine::fromEuler(_ballStartRot);
    // The ball and its follow node take the same pose while the body is still kinematic; physics
    // resumes only after both are in place.
    if (_playerBall) _playerBall->setPositionAndRotation(_ballStartPos, rot);
    if (Node* follow = followNode()) follow->setPositionAndRotation(_ballStartPos, rot);
    if (body) body->setIsKinematic(false);
}

void CourseController::shatterBall() {
    if (!_followBall) return;
    if (Node* intact = _followBall->child(0)) intact->setActive(false);
    if (Node* shards = _followBall->child(1)) shards->setActive(true);
    if (_camera) BreakJolt(*_camera);
}

void CourseController::openResultScreen(bool IsWin) {
    Node* panel = OpenPanel(scene(), LoadMgr::Instance().game_UIPanel.GameOverUIPanel, "GameOverUIPanel");
    if (!panel) return;
    // The screen is reached by type name and cast to its link base; if the cast gives null, the
    // panel stays open without being told the result.
    if (auto* screen = dynamic_cast<ResultScreenLink*>(panel->getComponent("GameOverUIPanel")))
        screen->StartInFo(IsWin);
}

engine::Routine CourseController::RespawnDelay() {
    co_await engine::WaitSeconds(0.5f);
    Common::isGame = true;
}

}  // namespace game
