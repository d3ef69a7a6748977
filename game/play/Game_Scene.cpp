/*
 * Drives the sky course from events. onCreate finds the nodes, subscribes the handlers and
 * prefetches two pieces; onStart builds those pieces and the ball; addLevelReset then arms the
 * level. GamePass and MaxGamePass from PlayerPrefsMgr choose the piece numbers through SkyPieces,
 * and the pieces come from LoadMgr. Each level build ends in updatePos, which sets the start pose
 * that the ball and camera resets read, so createLevel has to run before them. During play,
 * onUpdate loads the piece the next win will need.
 */
#include "game/play/Game_Scene.h"

#include <charconv>

#include "engine/anim/particle_system.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/trace.h"
#include "engine/input/input.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/AudionSoundMgr.h"
#include "game/core/Common.h"
#include "game/core/Counts.h"
#include "game/core/EventMgr.h"
#include "game/core/EventName.h"
#include "game/core/LoadMgr.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/play/CourseLinks.h"
#include "game/play/CoursePreview.h"
#include "game/play/Player_Ball.h"
#include "game/play/SkyPieces.h"
#include "sdk/core/KxUtils.h"

namespace game {

using engine::Node;
using engine::NodeRef;
using engine::Vec3;

namespace {

using Handler = void (Game_Scene::*)(const std::string&, const engine::Value&);

struct Subscription {
    const char* event;
    Handler handler;
};

// onCreate subscribes and onDestroy unsubscribes from this one table, so an event added here is
// covered at both ends.
constexpr Subscription kSubscriptions[] = {
    {EventName::updateSkyBox, &Game_Scene::updateSkyBox},   {EventName::updateBall, &Game_Scene::updateBall},
    {EventName::addLevelReset, &Game_Scene::addLevelReset}, {EventName::ballDie, &Game_Scene::ballDie},
    {EventName::gameRestarte, &Game_Scene::gameRestarte},   {EventName::gameWin, &Game_Scene::gameWin},
    {EventName::WinRotate, &Game_Scene::WinRotate},
};

NodeRef findRef(const Node& root, std::string_view path) {
    return NodeRef(root.find(path));
}

// A piece instance by name under the level root, passing over pieces destroyed this frame: a
// rebuilt piece has the same name as the one it replaces until the frame ends.
NodeRef livePiece(const Node& levelRoot, int number) {
    // Number 7 is sought as "Level7(Clone)", so the lookup depends on instances keeping the name
    // they were created with.
    const std::string name = "Level" + std::to_string(number) + "(Clone)";
    for (const auto& child : levelRoot.children())
        if (child->name() == name && !child->destroyRequested()) return NodeRef(child);
    return {};
}

}  // namespace

// A piece's start point also serves as the finish of the level before it: _startObj comes from the
// current piece and _endObj from the next.
Node* Game_Scene::levelStartPoint(const NodeRef& level) const {
    return level ? level->find("BeGin/StartPoint") : nullptr;
}

void Game_Scene::onCreate() {
    AudionSoundMgr::Instance().Play_Music(AudionSoundMgr::LoadClip("BgMusic"), true);

    const Node& root = node();
    // A node the root does not have leaves its ref empty, and the later steps test the ref before
    // using it.
    CameraRoot = findRef(root, "CameraRoot");
    _camera = NodeRef(CameraRoot ? CameraRoot->child(0) : nullptr);
    _levelRoot = findRef(root, "LevelRoot");
    _playerRoot = findRef(root, "PlayerRoot");
    _playerBall = NodeRef(_playerRoot ? _playerRoot->find("Ball_Rg") : nullptr);
    _deadCollider = findRef(root, "DeadCollider");
    const Node* gaoda = root.find("Gaoda");
    Mecha_Gaoda = NodeRef(gaoda ? gaoda->child(0) : nullptr);
    AircraftCarrier_ = findRef(root, "Aircrafts/AircraftCarrier");

    for (const Subscription& s : kSubscriptions)
        EventMgr::Instance().AddListener(s.event, event_handler(this, s.handler));

    // The level-jump panel is the first child of the UI root; a start scene without one has no
    // level jump.
    const Node* uiRoot = scene().find("UIPanel");
    Node* panel = uiRoot ? uiRoot->child(0) : nullptr;
    // The first child counts as the jump panel only if it holds Skip/SkipBtn, so another panel in
    // that place is not hidden.
    if (panel && panel->find("Skip/SkipBtn")) {
        skipPass = NodeRef(panel);
        panel->setActive(false);
    }
    // Btn_Pass shows the panel again, so the level jump stays hidden while openAd is set.
    if (!KxUtils::openAd) Btn_Pass();
    // The two pieces the start builds are read now and parsed on a worker while the rest of
    // this frame builds the main screen.
    const PlayerPrefsMgr& p = PlayerPrefsMgr::Instance();
    // LoadMgr's index is one below the piece number: piece 4 is requested as 3.
    LoadMgr::Instance().Prefetch_Level(SkyPieces::current(p.GamePass, p.MaxGamePass) - 1);
    LoadMgr::Instance().Prefetch_Level(SkyPieces::next(p.GamePass, p.MaxGamePass) - 1);
}

void Game_Scene::onStart() {
    // Relies on onCreate having subscribed updateSkyBox already.
    EventMgr::Instance().Emit(EventName::updateSkyBox, PlayerPrefsMgr::Instance().NowGameSkyBox);
    const Game_SpecialEffects& effects = LoadMgr::Instance().game_SpecialEffects;
    // The effect has to exist before createLevel, whose updatePos places and plays it at the start
    // gate.
    GameWin_Effect = NodeRef(scene().instantiate(effects.Win_Effect));
    Ball_Effect = NodeRef(scene().instantiate(effects.Ball_Effect));
    if (Ball_Effect) Ball_Effect->setActive(false);
    createLevel();
    createBall();
}

Node* Game_Scene::instantiatePiece(int pieceNumber) {
    std::shared_ptr<engine::Template> piece = LoadMgr::Instance().Load_Level(pieceNumber - 1);
    if (!piece || !_levelRoot) {
        engine::log::error("sky level piece " + std::to_string(pieceNumber) + " cannot be built");
        return nullptr;
    }
    return scene().instantiate(*piece, _levelRoot.get());
}

// A level whose piece, or the next piece that holds its finish gate, cannot be built cannot be
// played: it is passed over with a line, so a broken piece costs the player that level and not
// the game. The piece after a passed level is already built and becomes the current one.
void Game_Scene::createLevel() {
    PlayerPrefsMgr& p = PlayerPrefsMgr::Instance();
    _curLevel = NodeRef(instantiatePiece(SkyPieces::current(p.GamePass, p.MaxGamePass)));
    _nextLevel = NodeRef(instantiatePiece(SkyPieces::next(p.GamePass, p.MaxGamePass)));
    // At most MaxGamePass levels are passed over, so the loop ends even when no piece can be
    // built.
    for (int passed = 0; (!_curLevel || !_nextLevel) && passed < p.MaxGamePass; ++passed) {
        if (_curLevel) _curLevel->destroy();
        const int32_t next = NextLevel(p.GamePass);
        engine::log::error("天空关卡 " + std::to_string(p.GamePass) + " 无法创建，跳到第 " +
                           std::to_string(next) + " 关");
        p.GamePass = next;
        p.SaveGame_Data();
        // Suppose the pieces run 5, 6, 7, 8 and only 6 fails. The first pass destroys 5, leaves
        // the current piece empty and builds 7; the second moves 7 to current and builds 8. One
        // broken piece thus costs two levels, the one it belongs to and the one that ends at its
        // gate.
        _curLevel = _nextLevel;
        _nextLevel = NodeRef(instantiatePiece(SkyPieces::next(p.GamePass, p.MaxGamePass)));
    }
    updatePos();
}

void Game_Scene::updatePos() {
    _startObj = NodeRef(levelStartPoint(_curLevel));
    // Without a start point the previous start pose and _endObj stay as they were.
    if (!_startObj) return;
    Node& start = *_startObj;
    if (GameWin_Effect) {
        GameWin_Effect->setActive(false);
        GameWin_Effect->setPositionAndRotation(start.position(), start.rotation());
        GameWin_Effect->setActive(true);
        if (Node* burst = GameWin_Effect->child(0))
            if (auto* particles = burst->getComponent<engine::ParticleSystem>()) particles->play();
        engine::trace::record("effect",
                              {{"name", "gate"}, {"node", start.name()}, {"piece", _curLevel->name()}});
    }
    // Only the gate the ball starts from becomes a trigger; the next piece's gate floor, which a
    // win touches, is left as built.
    if (Node* gate = _curLevel->find("BeGin/StartPoint/GateFloor"))
        if (auto* floor = gate->getComponent<engine::BoxCollider>()) floor->setIsTrigger(true);
    _endObj = NodeRef(levelStartPoint(_nextLevel));

    // Five units along the gate's forward and 0.55 up the world axis: a start at (0, 0, 0) with
    // forward (0, 0, 1) puts the ball at (0, 0.55, 5).
    _ballStartPos = start.position() + start.forward() * 5.0f + engine::vec3::up * 0.55f;
    _ballStartRot = start.eulerAngles();
    // The drop is measured along world y whatever the gate's tilt: a start at height 20 puts the
    // collider at -130.
    if (_deadCollider)
        _deadCollider->setPosition({start.position().x, start.position().y - 150, start.position().z});

    auto* carrier = AircraftCarrier_ ? AircraftCarrier_->getComponent<AircraftCarrierLink>() : nullptr;
    // The old flight is stopped before the carrier is moved, so the two do not compete for its
    // position.
    if (carrier) carrier->Ondestroy();
    if (AircraftCarrier_ && _endObj) {
        Node& c = *AircraftCarrier_;
        const Node& end = *_endObj;
        c.setPosition(end.position());
        // The carrier faces the finish gate's left and waits 300 to its right, 250 up and 800
        // beyond. The flight that addLevelReset starts, 4000 along its forward, therefore crosses
        // in front of the course.
        c.setForward(-end.right());
        c.setPosition(c.position() + end.up() * 250.0f + end.forward() * 800.0f + end.right() * 300.0f);
    }
}

Node* Game_Scene::instantiateSkin(int skinIndex, Node& parent) {
    const auto& skins = LoadMgr::Instance().game_BallSkin.Ball_Skin;
    // Negative indexes are refused here, before the cast to size_t would turn them into huge ones.
    if (skinIndex < 0 || skinIndex >= static_cast<int>(skins.size())) {
        engine::log::error("ball skin " + std::to_string(skinIndex) + " is not in the skin catalogue");
        return nullptr;
    }
    return scene().instantiate(skins[static_cast<size_t>(skinIndex)], &parent);
}

void Game_Scene::bindBallModel() {
    Player_Ball* b = ball();
    Node* follow = followNode();
    if (!b || !follow) return;
    // ball() found its component on _playerBall, so a non-null result means that ref is set.
    follow->setPosition(_playerBall->position());
    b->_followBall = NodeRef(follow);
    b->_cameraRoot = CameraRoot;
    Node* intact = _followBall ? _followBall->child(0) : nullptr;
    b->_followBall_Son = NodeRef(intact ? intact->find("Ball") : nullptr);
    // Called last, once the refs above belong to the new model and no longer to the skin it
    // replaced.
    b->StartInfo();
}

void Game_Scene::createBall() {
    Node* follow = followNode();
    if (!follow || !_playerBall) {
        engine::log::error("the sky root has no PlayerRoot/Ball and PlayerRoot/Ball_Rg");
        return;
    }
    _followBall = NodeRef(instantiateSkin(PlayerPrefsMgr::Instance().NowPlayerBallSkin, *follow));
    if (!ball()) _playerBall->addComponent<Player_Ball>();
    bindBallModel();
    // Both resets read the start pose, which onStart has had createLevel set beforehand.
    resetBallPos();
    resetCameraPos();
}

void Game_Scene::resetBallPos() {
    // holdBall runs first, as the argument, so the ball is already stopped and kinematic while it
    // is moved.
    if (_playerBall) releaseBallAtStart(holdBall());
}

void Game_Scene::resetCameraPos() {
    // The rig goes to the ball's start pose and the lens is placed in the rig's space; the default
    // (0, 1.5, -3.5) puts it above and behind the ball.
    if (CameraRoot) CameraRoot->setPositionAndRotation(_ballStartPos, engine::fromEuler(_ballStartRot));
    if (_camera) {
        _camera->setLocalPosition(cameraStartPos);
        _camera->setLocalEulerAngles(cameraStartRot);
    }
}

void Game_Scene::addLevelReset(const std::string&, const engine::Value&) {
    // The piece that holds this level's finish gate could not be built at the last win: the level
    // cannot be won, so it is passed over here as the level build passes over such a level.
    if (_curLevel && !_nextLevel) {
        // createLevel overwrites _curLevel with a new instance, so the old piece would stay in the
        // scene without a ref if it were not destroyed here.
        _curLevel->destroy();
        _curLevel.reset();
        createLevel();
        resetCameraPos();
        resetBallPos();
    }
    if (auto* carrier = AircraftCarrier_ ? AircraftCarrier_->getComponent<AircraftCarrierLink>() : nullptr)
        carrier->StartInfo(AircraftCarrier_->position() + AircraftCarrier_->forward() * 4000.0f);

    if (Mecha_Gaoda && _startObj) {
        Node& mecha = *Mecha_Gaoda;
        const Node& start = *_startObj;
        mecha.setPositionAndRotation(start.position(), engine::lookRotation(start.forward()));
        const float r = engine::Random::shared().range(0.0f, 2.0f);
        // The range 0 to 2 is split at 1, which gives each side an even chance.
        const float side = r < 1 ? -1.0f : 1.0f;
        mecha.setPosition(mecha.position() + start.up() * 3.0f + start.forward() * 15.0f +
                          start.right() * (30.0f * side));
        // With side 1 the mecha stands 30 to the right of the start and its target lies 60 to the
        // left of that, so it ends 30 on the other side; side -1 mirrors this.
        const Vec3 target = mecha.position() - start.right() * (60.0f * side);
        if (auto* actor = mecha.getComponent<MechaLink>()) {
            // Set before StartInFo so that the mecha already has its ball when it starts.
            actor->Ball = _playerBall;
            actor->StartInFo(target);
        }
        mecha.lookAt(target);
    }

    const PlayerPrefsMgr& p = PlayerPrefsMgr::Instance();
    // The piece a win of this level adds is read now, parsed meanwhile and built in a later,
    // lighter frame: reading a large piece takes several milliseconds, more than the win's frame
    // (or this one) can spare.
    winPieceNumber_ = SkyPieces::afterWin(p.GamePass, p.MaxGamePass);
    winPieceAskedIn_ = time().frameCount;
    winPiece_.reset();
    LoadMgr::Instance().Prefetch_Level(winPieceNumber_ - 1);
    if (!_curLevel && _levelRoot)
        _curLevel = livePiece(*_levelRoot, SkyPieces::current(p.GamePass, p.MaxGamePass));

    if (Node* spots = _curLevel ? _curLevel->find("ResetRoot") : nullptr) {
        for (const auto& spot : spots->children()) {
            Node* marker = instantiateSkin(p.NowPlayerBallSkin, *spot);
            // With no marker the checkpoint is still added below, only without a model.
            if (marker) marker->setLocalPosition({0, 1, 0});
            auto* checkpoint =
                dynamic_cast<CheckpointLink*>(engine::ComponentRegistry::shared().addTo(*spot, "ResetBall"));
            if (checkpoint) {
                checkpoint->_Game_Scene = engine::Ref<Game_Scene>(this);
                checkpoint->_ball = NodeRef(marker);
            }
        }
    }

    _startObj = NodeRef(levelStartPoint(_curLevel));
    FindDuiXiang();
    // Read after FindDuiXiang, which has just looked _nextLevel up again.
    _endObj = NodeRef(levelStartPoint(_nextLevel));
    // The barrier at the start is switched on and the one at the finish off, leaving the next gate
    // open to the ball.
    if (Node* barrier = _startObj ? _startObj->find(CollisionName::startStop) : nullptr)
        barrier->setActive(true);
    if (Node* barrier = _endObj ? _endObj->find(CollisionName::startStop) : nullptr)
        barrier->setActive(false);
}

// Finds both pieces again by name from the current GamePass, so the counter must match the pieces
// that were built; a name not found empties its ref.
void Game_Scene::FindDuiXiang() {
    if (!_levelRoot) return;
    const PlayerPrefsMgr& p = PlayerPrefsMgr::Instance();
    _curLevel = livePiece(*_levelRoot, SkyPieces::current(p.GamePass, p.MaxGamePass));
    _nextLevel = livePiece(*_levelRoot, SkyPieces::next(p.GamePass, p.MaxGamePass));
}

void Game_Scene::onUpdate() {
    const float dt = time().deltaTime;
    if (!Common::isGame) PreviewTurns(CameraRoot.get(), _followBall.get(), isUpdateSky, isUpdateBall, dt);
    // winPieceNumber_ is 0 until the first level start, and the frame test keeps the load out of
    // the frame that asked for it.
    if (!winPiece_ && winPieceNumber_ > 0 && time().frameCount > winPieceAskedIn_)
        winPiece_ = LoadMgr::Instance().Load_Level(winPieceNumber_ - 1);
    const auto* input = scene().service<engine::Input>();
    if (input && input->keyDown("space") && _playerBall && _endObj)
        _playerBall->setPosition(_endObj->position());
}

void Game_Scene::Btn_Pass() {
    if (!skipPass) return;
    skipPass->setActive(true);
    Node* button = skipPass->find("Skip/SkipBtn");
    auto* click = button ? button->getComponent<engine::ui::Button>() : nullptr;
    if (!click) return;
    // The button belongs to the UI and not to this root, so it may outlive the controller; the Ref
    // lets a late click end quietly.
    click->onClick([self = engine::Ref<Game_Scene>(this)] {
        if (!self || !self->skipPass) return;
        Node* field = self->skipPass->find("Skip/InputField/Text");
        auto* text = field ? field->getComponent<engine::ui::Text>() : nullptr;
        // A missing field gives an empty string, which Skip_Pass_Text logs as not an integer.
        self->Skip_Pass_Text(text ? text->text() : std::string());
    });
}

void Game_Scene::Skip_Pass_Text(const std::string& text) {
    int gamepass = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), gamepass);
    // from_chars stops at the first character it cannot use: "12a" yields 12 with the end before
    // the "a", so the second test rejects it. Empty text, a leading space or plus sign, and a
    // number too large for int fail the first test. "-3" passes and is left to wrapCounter.
    if (ec != std::errc{} || end != text.data() + text.size()) {
        engine::log::info("关卡跳转: 不是整数: \"" + text + "\"");
        return;
    }
    engine::log::info(std::to_string(gamepass));
    Skip_Pass(gamepass);
}

void Game_Scene::Skip_Pass(int gamepass) {
    PlayerPrefsMgr& p = PlayerPrefsMgr::Instance();
    // Wrapped before use, so the counter, the HUD label and the pieces start from the same number.
    gamepass = SkyPieces::wrapCounter(gamepass, p.MaxGamePass);
    p.GamePass = gamepass;
    // A jump to the level being played builds pieces with the same names as those destroyed here;
    // livePiece tells them apart.
    for (NodeRef* level : {&_lastLevel, &_curLevel, &_nextLevel}) {
        if (*level) (*level)->destroy();
        level->reset();
    }
    // The in-game HUD, when it is open, shows the new level number.
    if (Node* label = scene().find("UIPanel/GameUIPanel/Levels/Text"))
        if (auto* text = label->getComponent<engine::ui::Text>()) text->setText(std::to_string(gamepass));
    if (Player_Ball* b = ball()) {
        b->IsFreemovingperspective = false;
        b->cameraStartPos = {0, 3, -4};
    }
    // The order matters: the event's handler looks up the new pieces by name, and the two resets
    // need the start pose that updatePos has set.
    createLevel();
    EventMgr::Instance().Emit(EventName::addLevelReset);
    resetCameraPos();
    resetBallPos();
}

void Game_Scene::onDestroy() {
    // Both effects were created without a parent, so they do not go away with this root.
    if (GameWin_Effect) GameWin_Effect->destroy();
    if (Ball_Effect) Ball_Effect->destroy();
    for (const Subscription& s : kSubscriptions)
        EventMgr::Instance().RemoveListener(s.event, event_handler(this, s.handler));
}

}  // namespace game
