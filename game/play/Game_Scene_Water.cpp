/*
 * Builds one water piece at a time and sets ball, skin model and camera on it, from scene start to
 * teardown. The start pose flows one way: updatePos derives it from the current piece, and
 * resetBallPos and resetCameraPos rely on it, so a new piece needs updatePos before either reset.
 * The physics ball, the follow node and the skin model under that node are separate, and replacing
 * the model means linking Player_Ball to the new one. Game events arrive through one subscription
 * table, added in onCreate and removed in onDestroy.
 */
#include "game/play/Game_Scene_Water.h"

#include "engine/base/log.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "game/core/AudionSoundMgr.h"
#include "game/core/Common.h"
#include "game/core/EventMgr.h"
#include "game/core/EventName.h"
#include "game/core/LoadMgr.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/play/CourseLinks.h"
#include "game/play/CoursePreview.h"
#include "game/play/Player_Ball.h"
#include "game/play/WaterPieces.h"

namespace game {

using engine::Node;
using engine::NodeRef;
using engine::Vec3;

namespace {

using WaterHandler = void (Game_Scene_Water::*)(const std::string&, const engine::Value&);

// Pairs an event name with the member function that serves it.
struct WaterSubscription {
    const char* event;
    WaterHandler handler;
};

// Read by both onCreate and onDestroy, so a row added here is subscribed and unsubscribed alike.
constexpr WaterSubscription kWaterSubscriptions[] = {
    {EventName::updateSkyBox, &Game_Scene_Water::updateSkyBox},
    {EventName::updateBall, &Game_Scene_Water::updateBall},
    {EventName::ballDie, &Game_Scene_Water::ballDie},
    {EventName::addLevelReset, &Game_Scene_Water::addLevelReset},
    {EventName::gameRestarte, &Game_Scene_Water::gameRestarte},
    {EventName::gameWin, &Game_Scene_Water::gameWin},
    {EventName::gameUpdateBall, &Game_Scene_Water::gameUpdateBall},
};

// The body's mass and collider radius of the normal form.
constexpr float kNormalMass = 200;
// updatePos lifts the start by the same 0.55 as a literal of its own, so a change of radius has to
// be made there too.
constexpr float kNormalRadius = 0.55f;

}  // namespace

// The result counts from 1: instantiatePiece subtracts one to get the load index, while log lines
// print it as it is.
int Game_Scene_Water::currentPiece() {
    const PlayerPrefsMgr& p = PlayerPrefsMgr::Instance();
    return WaterPieces::piece(p.GamePass_Water, p.MaxGamePass_Water);
}

void Game_Scene_Water::onCreate() {
    for (const WaterSubscription& s : kWaterSubscriptions)
        EventMgr::Instance().AddListener(s.event, event_handler(this, s.handler));
}

// The node lookups come first because initLevel needs the level root, ball and camera root. A node
// that is not found leaves an empty handle, which the later steps test.
void Game_Scene_Water::onStart() {
    const Node& root = node();
    _levelRoot = NodeRef(root.find("LevelRoot"));
    _playerRoot = NodeRef(root.find("PlayerRoot"));
    _playerBall = NodeRef(_playerRoot ? _playerRoot->find("Ball_Rg") : nullptr);
    CameraRoot = NodeRef(root.find("CameraRoot"));
    // The camera is taken by position, as the rig's first child, so the order of children under
    // CameraRoot matters.
    _camera = NodeRef(CameraRoot ? CameraRoot->child(0) : nullptr);
    initLevel();
    const Game_SpecialEffects& effects = LoadMgr::Instance().game_SpecialEffects;
    Ball_Effect = NodeRef(scene().instantiate(effects.Ball_Effect));
    // Effects wait inactive in the scene; sinkInWater places and shows the water one when it is
    // needed.
    if (Ball_Effect) Ball_Effect->setActive(false);
    Water_Effect = NodeRef(scene().instantiate(effects.Water_Effect));
    if (Water_Effect) Water_Effect->setActive(false);
    // Sent as an event and not called directly, so it reaches updateSkyBox through the
    // subscription made in onCreate, along with any other listener.
    EventMgr::Instance().Emit(EventName::updateSkyBox, PlayerPrefsMgr::Instance().NowGameSkyBox_Water);
}

// Piece 1 loads index 0. If the template or the level root is absent, the failure is logged and
// null comes back, which leaves _curLevel empty and updatePos with the old start pose.
Node* Game_Scene_Water::instantiatePiece() {
    const int number = currentPiece();
    std::shared_ptr<engine::Template> piece = LoadMgr::Instance().Load_Level_Water(number - 1);
    if (!piece || !_levelRoot) {
        engine::log::error("water level piece " + std::to_string(number) + " cannot be built");
        return nullptr;
    }
    return scene().instantiate(*piece, _levelRoot.get());
}

// Valid indices run from 0 to the catalogue size minus one; others are logged and give null, so
// callers test the new model before they touch it.
Node* Game_Scene_Water::instantiateSkin(int skinIndex, Node& parent) {
    const auto& skins = LoadMgr::Instance().game_BallSkin.Ball_Skin_water;
    if (skinIndex < 0 || skinIndex >= static_cast<int>(skins.size())) {
        engine::log::error("water ball skin " + std::to_string(skinIndex) + " is not in the skin catalogue");
        return nullptr;
    }
    return scene().instantiate(skins[static_cast<size_t>(skinIndex)], &parent);
}

// Player_Ball is added just once and reused afterwards. Its follow node and camera root are
// assigned before StartInfo, which derives the camera from that root. The closing
// resetBallPos(false) brings in a fresh model and links its rolling part.
void Game_Scene_Water::initLevel() {
    if (_curLevel) _curLevel->destroy();
    _curLevel = NodeRef(instantiatePiece());
    updatePos();

    Node* follow = followNode();
    if (!follow || !_playerBall) {
        engine::log::error("the water root has no PlayerRoot/Ball and PlayerRoot/Ball_Rg");
        return;
    }
    _followBall = NodeRef(instantiateSkin(PlayerPrefsMgr::Instance().NowPlayerBallSkin_Water, *follow));
    if (!ball()) _playerBall->addComponent<Player_Ball>();
    Player_Ball* b = ball();
    follow->setPosition(_playerBall->position());
    b->_followBall = NodeRef(follow);
    b->_cameraRoot = CameraRoot;
    b->StartInfo();
    resetBallPos(false);
    resetCameraPos();
}

// The ball starts 5 units along the piece's forward axis and 0.55 above its root: a root at (0, 2,
// 10) facing (0, 0, 1) gives (0, 2.55, 15). Without a piece the function returns early and the
// former start pose remains.
void Game_Scene_Water::updatePos() {
    _startObj = _curLevel;
    _endObj = NodeRef(_curLevel ? _curLevel->find("PointRoot/GameWin") : nullptr);
    if (!_startObj) return;
    const Node& start = *_startObj;
    _ballStartPos = start.position() + start.forward() * 5.0f + engine::vec3::up * 0.55f;
    _ballStartRot = start.localEulerAngles();
}

// The name _followBall means two nodes: here it is the skin model, in Player_Ball it is the follow
// node above that model. The part that rolls is the first child of the model's first child, and it
// must be linked again whenever the model is replaced.
void Game_Scene_Water::bindBallModel() {
    Player_Ball* b = ball();
    Node* follow = followNode();
    if (!b || !follow) return;
    follow->setPosition(_playerBall->position());
    b->_followBall = NodeRef(follow);
    Node* intact = _followBall ? _followBall->child(0) : nullptr;
    b->_followBall_Son = NodeRef(intact ? intact->child(0) : nullptr);
}

// A respawn skips the whole inner block, so mass, radius and model survive it. The body from
// holdBall may be null and is passed on to releaseBallAtStart, which closes both paths.
void Game_Scene_Water::resetBallPos(bool isGame) {
    if (!_playerBall) return;
    engine::Rigidbody* body = holdBall();
    if (!isGame) {
        if (body) body->setMass(kNormalMass);
        if (auto* sphere = _playerBall->getComponent<engine::SphereCollider>())
            sphere->setRadius(kNormalRadius);
        if (Node* follow = followNode()) {
            // The old model goes before the new one is built, and bindBallModel then replaces the
            // link into the destroyed model that Player_Ball still held.
            if (_followBall) _followBall->destroy();
            _followBall =
                NodeRef(instantiateSkin(PlayerPrefsMgr::Instance().NowPlayerBallSkin_Water, *follow));
            if (_followBall) _followBall->setLocalPosition(Vec3(0));
            bindBallModel();
        }
    }
    releaseBallAtStart(body);
}

// The rig takes the start pose and the camera its default offset within the rig, so the view
// depends on _ballStartPos and _ballStartRot being current.
void Game_Scene_Water::resetCameraPos() {
    if (CameraRoot) {
        CameraRoot->setPosition(_ballStartPos);
        CameraRoot->setLocalEulerAngles(_ballStartRot);
    }
    if (_camera) {
        _camera->setLocalPosition(cameraStartPos);
        _camera->setLocalEulerAngles(cameraStartRot);
    }
}

// Lives are saved before updateResetBall goes out, so listeners can read the refilled count. Only
// direct children of the two roots are visited, and those without the matching link component are
// passed over.
void Game_Scene_Water::addLevelReset(const std::string&, const engine::Value&) {
    PlayerPrefsMgr& p = PlayerPrefsMgr::Instance();
    p.Hp_water = 5;
    p.SaveGame_Data();
    EventMgr::Instance().Emit(EventName::updateResetBall);
    if (!_curLevel) return;
    if (Node* changers = _curLevel->find("ResetRoot"))
        for (const auto& spot : changers->children())
            if (auto* changer = spot->getComponent<FormChangerLink>()) changer->updateBall();
    // A checkpoint gets pointers to this controller's start position and rotation, not copies. A
    // pose written through them is the one the next respawn uses, until updatePos overwrites it.
    // The Ref travels along because the pointers are valid only while the controller lives.
    if (Node* checkpoints = _curLevel->find("OtherRoot"))
        for (const auto& spot : checkpoints->children())
            if (auto* checkpoint = spot->getComponent<WaterCheckpointLink>())
                checkpoint->_gameRootCtrl =
                    RespawnPose{engine::Ref<engine::Component>(this), &_ballStartPos, &_ballStartRot};
}

// Changes mass, collider radius and model scale together, from one table row chosen by name.
// "Small" gives mass 150, radius 0.35 and scale 0.7.
void Game_Scene_Water::gameUpdateBall(const std::string&, const engine::Value& udata) {
    struct Form {
        const char* name;
        float mass, radius, scale;
    };
    static constexpr Form kForms[] = {
        {BallSize::smallBall, 150, 0.35f, 0.7f},
        {BallSize::normalBall, kNormalMass, kNormalRadius, 1},
        {BallSize::bigBall, 250, 0.75f, 1.3f},
    };
    if (_followBall) _followBall->destroy();
    _followBall.reset();
    AudionSoundMgr::Instance().Play_Sound(AudionSoundMgr::LoadClip("BianClip"), false, 1);

    // A payload that is not text yields null here, matches no row and ends in the error below.
    const auto* name = std::get_if<std::string>(&udata);
    const Form* form = nullptr;
    for (const Form& f : kForms)
        if (name && *name == f.name) form = &f;
    Node* follow = followNode();
    if (!form || !follow || !_playerBall) {
        engine::log::error("no ball form \"" + (name ? *name : std::string()) + "\"");
        return;
    }
    if (auto* body = _playerBall->getComponent<engine::Rigidbody>()) body->setMass(form->mass);
    if (auto* sphere = _playerBall->getComponent<engine::SphereCollider>()) sphere->setRadius(form->radius);
    if (*name == BallSize::bigBall) engine::log::info("变成大球---------");

    const auto& skins = LoadMgr::Instance().game_BallSkin.Ball_Skin_water;
    const int skin = PlayerPrefsMgr::Instance().NowPlayerBallSkin_Water;
    Node* model = skin >= 0 && skin < static_cast<int>(skins.size())
                      ? scene().instantiate(skins[static_cast<size_t>(skin)])
                      : nullptr;
    if (!model) return;
    model->setLocalScale(Vec3(form->scale));
    model->setParent(follow, true);
    model->setPosition(follow->position());
    // The model's first child is the intact ball and the second its shards, which stay hidden
    // until the ball breaks.
    if (Node* shards = model->child(1)) shards->setActive(false);
    model->setLocalEulerAngles(Vec3(0));
    _followBall = NodeRef(model);

    // Set one unit below the ball's centre; during play, Player_Ball::modelStep puts the node back
    // on the centre at its next step.
    follow->setPosition(_playerBall->position() - engine::vec3::up * 1.0f);
    if (Player_Ball* b = ball()) {
        b->_followBall = NodeRef(follow);
        Node* intact = model->child(0);
        b->_followBall_Son = NodeRef(intact ? intact->child(0) : nullptr);
    }
}

// Progress compares squared distances to the finish, so it is not linear: with the start 100 units
// away and the ball 50 away it is (10000 - 2500) / 10000 = 0.75. It is 0 at the start distance, 1
// at the finish, and negative when the ball is farther off than the start.
void Game_Scene_Water::onUpdate() {
    if (Common::isGame && _startObj && _endObj && _playerBall) {
        const Vec3 end = _endObj->position();
        const Vec3 toStart = _startObj->position() - end;
        const Vec3 toBall = _playerBall->position() - end;
        const float whole = glm::dot(toStart, toStart);
        // Start and finish at one point would make the division below divide by zero.
        if (whole > 0)
            EventMgr::Instance().Emit(EventName::updateGameProgress,
                                      (whole - glm::dot(toBall, toBall)) / whole);
    }
    // The preview turns run only outside play, when Player_Ball does not steer the rig and the
    // model.
    if (!Common::isGame)
        PreviewTurns(CameraRoot.get(), _followBall.get(), isUpdateSky, isUpdateBall, time().deltaTime);
}

// Removal passes the same object and handler pairs that onCreate added. The two effects were
// instantiated without a parent, so they are destroyed here by hand.
void Game_Scene_Water::onDestroy() {
    for (const WaterSubscription& s : kWaterSubscriptions)
        EventMgr::Instance().RemoveListener(s.event, event_handler(this, s.handler));
    if (Ball_Effect) Ball_Effect->destroy();
    if (Water_Effect) Water_Effect->destroy();
}

}  // namespace game
