#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/input/script.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/core/Common.h"
#include "game/core/GameRoot_Taye.h"
#include "game/core/PlayerPrefsMgr.h"

namespace game::bot {
namespace {

using engine::Vec2;
using engine::Vec3;

// Cruising speed along the guide, m/s: quick enough to clear the gaps, slow enough for bends.
constexpr float kCruise = 9.0f;
// Through a hazard and back onto a gate the bot overshot.
constexpr float kPass = 7.5f;
// Slower than this for this long while not waiting is being stuck; the bot then backs off.
constexpr float kStuckSpeed = 0.4f;
constexpr double kStuckTime = 1.2;
constexpr double kBackOffTime = 0.8;
// Drag (in axis units, pixels × 0.1) per m/s of velocity error, along and across the rig.
constexpr float kForwardGain = 1.4f;
constexpr float kSideGain = 2.2f;
constexpr float kMaxAxis = 12.0f;
// Seconds between two presses of the same screen button while its panel stays open.
constexpr double kTapInterval = 0.6;
// Run-clock seconds to wait for the next screen after the last press.
constexpr double kScreenWait = 8;

Vec3 flat(Vec3 v) {
    return Vec3{v.x, 0, v.z};
}

// The node's path from the scene root by child indices ("#2/#0/#5"): sibling names need not be
// unique, positions are.
std::string pathBelowRoot(const engine::Scene& scene, const engine::Node& node) {
    std::string path;
    for (const engine::Node* n = &node; n && n != &const_cast<engine::Scene&>(scene).root(); n = n->parent())
        path = "#" + std::to_string(n->siblingIndex()) + (path.empty() ? "" : "/" + path);
    return path;
}

}  // namespace

AutoPlayer::AutoPlayer(engine::Scene& scene, AutoPlan plan, std::function<void(const LevelResult&)> report)
    : scene_(scene), course_(scene), plan_(std::move(plan)), report_(std::move(report)) {
    if (!plan_.jumpTo.empty()) plan_.levels = static_cast<int>(plan_.jumpTo.size());
    if (plan_.levels <= 0) state_ = State::Done;
}

engine::Node* AutoPlayer::panel(const char* name) const {
    engine::Node* n = scene_.find(std::string(name) + "(Clone)");
    return n && n->activeInHierarchy() ? n : nullptr;
}

int AutoPlayer::keysTaken() const {
    return PlayerPrefsMgr::Instance().GameKey - startKeys_;
}

int AutoPlayer::wantedLevel() const {
    const auto played = results_.size();
    return played < plan_.jumpTo.size() ? plan_.jumpTo[played] : 0;
}

void AutoPlayer::feed(engine::Input& input, const engine::Scene&) {
    if (course_.ready()) course_.keepComingPieces();
    if (pressPending_) {
        // A tap lasts one frame down, released on the next.
        input.release();
        pressPending_ = false;
        return;
    }
    // An end-of-level advert covers the screens, the lose screen included: close it as a player
    // would, lifting the steering finger first.
    if (scene_.time().unscaledTime - lastTap_ > kTapInterval)
        if (engine::Node* advert = panel("NativeIntersititialAd"))
            if (engine::Node* close = advert->find("Card/BtnClose"); close && close->activeInHierarchy()) {
                if (fingerDown_) {
                    releaseFinger(input);
                    return;
                }
                tapButton(input, *close);
                return;
            }
    switch (state_) {
        case State::WaitMain:
            waitMain(input);
            break;
        case State::Starting:
            starting(input);
            break;
        case State::Playing:
            playing(input);
            break;
        case State::AfterWin:
            afterWin(input);
            break;
        case State::Abandon:
            abandon(input);
            break;
        case State::Done:
            break;
    }
}

void AutoPlayer::waitMain(engine::Input& input) {
    // The privacy agreement a fresh start asks for (the bot agrees), then the one-time prompts
    // over the main screen: the button that keeps the player on the planned course (the sky course
    // unless the water course is asked for).
    struct Prompt {
        const char* panel;
        const char* button;  // empty: the prompt's only button
    };
    const char* unlockAnswer = plan_.course == Course::Water ? "But" : "NO";
    for (const Prompt& prompt :
         {Prompt{"PrivacyPanel", "MainPanel/BtnOK"}, Prompt{"UnlockUIPanel", unlockAnswer},
          Prompt{"TipsMaxPassUIPanel", "BG/Back_But"}, Prompt{"PatternUIPanel", "Brack"},
          Prompt{"TipsUIPanel", ""}})
        if (engine::Node* p = panel(prompt.panel)) {
            engine::Node* button = *prompt.button ? p->find(prompt.button) : nullptr;
            if (!*prompt.button)
                if (auto* only = p->getComponentInChildren<engine::ui::Button>()) button = &only->node();
            if (button && button->activeInHierarchy() && scene_.time().unscaledTime - lastTap_ > kTapInterval)
                tapButton(input, *button);
            return;
        }
    if (!course_.ready() || !panel("MainUIPanel") || Common::isGame || switchCourse(input)) return;
    if (const int level = wantedLevel(); level > 0 && course_.level() != level)
        course_.jumpTo(level);  // the level-jump test shortcut
    state_ = State::Starting;
    stateSince_ = scene_.time().unscaledTime;
}

bool AutoPlayer::switchCourse(engine::Input& input) {
    if (!plan_.course || *plan_.course == course_.current()) return false;
    PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    if (*plan_.course == Course::Water && profile.GamePass <= GameRoot_Taye::Unlocklevel) {
        // A shortcut like the level jump: the water course opens once the sky course is passed
        // far enough.
        engine::log::info("autoplay: the water course is unlocked for the run");
        profile.GamePass = GameRoot_Taye::Unlocklevel + 1;
    }
    if (scene_.time().unscaledTime - lastTap_ > kScreenWait)
        if (engine::Node* main = panel("MainUIPanel"))
            if (engine::Node* button = main->find("Pattern_But/#2"); button && button->activeInHierarchy())
                tapButton(input, *button);
    return true;
}

void AutoPlayer::starting(engine::Input& input) {
    const double now = scene_.time().unscaledTime;
    if (Common::isGame) {
        beginLevel();
        return;
    }
    // Give the main screen a moment to settle, then tap empty screen.
    if (now - stateSince_ < 0.5 || now - lastTap_ < kTapInterval) return;
    if (const auto point = emptyScreenPoint(input)) {
        input.press(*point);
        pressPending_ = true;
        lastTap_ = now;
    }
}

void AutoPlayer::beginLevel() {
    current_ = LevelResult{};
    current_.course = course_.gameName();
    current_.level = course_.level();
    startedAt_ = scene_.time().time;
    startMoney_ = PlayerPrefsMgr::Instance().Money;
    startKeys_ = PlayerPrefsMgr::Instance().GameKey;
    piece_ = course_.piece();
    const std::string pieceTemplate = course_.pieceTemplate();
    guide_ = piece_ ? GuidePath::ofPiece(scene_, *piece_, pieceTemplate) : GuidePath{};
    hazards_ = piece_ ? HazardWatch::ofPiece(scene_, *piece_, pieceTemplate) : HazardWatch{};
    movers_ = piece_ ? MoverWatch::ofPiece(scene_, *piece_, pieceTemplate) : MoverWatch{};
    strikes_ = piece_ ? StrikeZones::ofPiece(scene_, *piece_, pieceTemplate) : StrikeZones{};
    course_.readForms();
    guideIndex_ = 0;
    stuckSince_ = startedAt_;
    backOffUntil_ = 0;
    wasPlaying_ = true;
    state_ = State::Playing;
}

void AutoPlayer::playing(engine::Input& input) {
    if (!course_.ready()) return;
    if (course_.piece().get() != piece_.get() || course_.finishReached()) {
        // The pieces advanced (the ball touched the next gate) or the water finish was reached.
        releaseFinger(input);
        current_.seconds = scene_.time().time - startedAt_;
        current_.coins = PlayerPrefsMgr::Instance().Money - startMoney_;
        current_.keys = keysTaken();
        current_.result = "win";
        state_ = State::AfterWin;
        stateSince_ = scene_.time().unscaledTime;
        return;
    }
    if (scene_.time().time - startedAt_ > plan_.levelTimeout) {
        releaseFinger(input);
        current_.seconds = scene_.time().time - startedAt_;
        current_.coins = PlayerPrefsMgr::Instance().Money - startMoney_;
        current_.keys = keysTaken();
        finishLevel("timeout");
        if (state_ == State::Done) return;
        if (panel("GameOverUIPanel")) {
            // Lost for good: leave through the lose screen's restart to the main screen.
            state_ = State::Abandon;
            return;
        }
        // Carry on with the next level through the level-jump shortcut.
        const int next = wantedLevel() > 0 ? wantedLevel() : current_.level + 1;
        PlayerPrefsMgr::Instance().Hp = 5;
        course_.jumpTo(next);
        Common::isGame = true;
        beginLevel();
        return;
    }
    if (!Common::isGame) {
        // Gliding over a form changer takes the ball out of play for a moment.
        if (wasPlaying_ && course_.nearFormChanger(course_.ball()->position())) return releaseFinger(input);
        if (wasPlaying_) ++current_.deaths;
        wasPlaying_ = false;
        releaseFinger(input);
        // No lives left: the lose screen offers a revive.
        if (engine::Node* over = panel("GameOverUIPanel")) {
            engine::Node* revive = over->find("GameLose/Advertising_But");
            const double now = scene_.time().unscaledTime;
            if (revive && revive->activeInHierarchy() && now - lastTap_ > kTapInterval)
                tapButton(input, *revive);
        }
        return;
    }
    if (!wasPlaying_) {
        guideIndex_ = guide_.empty() ? 0 : guide_.nearest(course_.ball()->position());
        stuckSince_ = scene_.time().time;
    }
    wasPlaying_ = true;
    steer(input);
}

void AutoPlayer::abandon(engine::Input& input) {
    if (panel("MainUIPanel") && !panel("GameOverUIPanel")) {
        state_ = State::WaitMain;
        return;
    }
    if (engine::Node* over = panel("GameOverUIPanel"))
        if (engine::Node* restart = over->find("GameLose/Restart_But");
            restart && restart->activeInHierarchy() && scene_.time().unscaledTime - lastTap_ > kTapInterval)
            tapButton(input, *restart);
}

void AutoPlayer::afterWin(engine::Input& input) {
    const double now = scene_.time().unscaledTime;
    if (now - lastTap_ < kTapInterval) return;
    if (engine::Node* chest = panel("OpenBoxUIPanel")) {
        // The key chest: open boxes until its close button shows, then close it.
        if (engine::Node* close = chest->find("BG/Black"); close && close->activeInHierarchy()) {
            tapButton(input, *close);
            return;
        }
        // A box once opened keeps its button: each is pressed once.
        if (engine::Node* boxes = chest->find("BG/Root_Box"))
            for (auto* b : boxes->getComponentsInChildren<engine::ui::Button>()) {
                const bool pressed =
                    std::any_of(chestBoxes_.begin(), chestBoxes_.end(),
                                [b](const engine::NodeRef& n) { return n.get() == &b->node(); });
                if (pressed || !b->interactable() || !b->node().activeInHierarchy()) continue;
                if (tapButton(input, b->node())) chestBoxes_.emplace_back(&b->node());
                return;
            }
        return;
    }
    chestBoxes_.clear();
    if (engine::Node* over = panel("GameOverUIPanel")) {
        if (engine::Node* next = over->find("GameWin/NextLevel_But"); next && next->activeInHierarchy())
            tapButton(input, *next);
        return;
    }
    // Back on the main screen, or on a one-time prompt that stands in for it.
    if ((panel("MainUIPanel") || panel("UnlockUIPanel") || panel("TipsMaxPassUIPanel")) && !Common::isGame) {
        finishLevel("win");
        return;
    }
    if (now - stateSince_ > kScreenWait && now - lastTap_ > kScreenWait) {
        // Neither a result screen, the key chest nor the main screen came: nothing a player
        // could press, so the run ends here.
        engine::log::error("autoplay: no screen to press after the win of level " +
                           std::to_string(current_.level));
        finishLevel("win");
        state_ = State::Done;
    }
}

void AutoPlayer::finishLevel(const std::string& result) {
    current_.result = result;
    results_.push_back(current_);
    if (report_) report_(current_);
    state_ = static_cast<int>(results_.size()) >= plan_.levels ? State::Done : State::WaitMain;
}

void AutoPlayer::steer(engine::Input& input) {
    engine::Node* ball = course_.ball();
    engine::Node* rig = course_.rig();
    if (!ball || !rig || guide_.empty()) return;
    const auto* body = ball->getComponent<engine::Rigidbody>();
    const Vec3 position = ball->position();
    const Vec3 velocity = body ? body->velocity() : Vec3{0};
    const float speed = glm::length(flat(velocity));

    guideIndex_ = guide_.advance(guideIndex_, position);
    Vec3 target = guide_.ahead(guideIndex_, position, 4.0f + 0.3f * speed);
    float cruise = kCruise;
    const std::vector<Vec3>& points = guide_.points();
    const Vec3 end = points.back(),
               endHeading = engine::normalized(flat(points.back() - points[points.size() - 2]));
    if (guideIndex_ + 2 >= points.size() && glm::dot(flat(position - end), endHeading) > 1) {
        // Thrown past the next gate: roll back onto its floor.
        target = end - endHeading;
        cruise = kPass;
    }
    const double now = scene_.time().time;
    const MoverWatch::Advice ride = movers_.advise(*ball, now);
    if (ride.coast) {
        // Carried, or flying over a hole: hands off until the ball is back on a floor.
        stuckSince_ = now;
        releaseFinger(input);
        return;
    }
    HazardWatch::Advice advice = hazards_.advise(position, now);
    if (ride.aim) advice = {ride.aim, ride.hold};
    if (advice.aim) {
        target = *advice.aim;
        // Through a hazard steadily; to a waiting point slowing down to arrive there at rest.
        cruise = advice.hold ? std::min(kCruise, glm::length(flat(target - position)) * 1.2f)
                             : (ride.aim ? ride.cruise : kPass);
    }
    if (const auto dash = strikes_.advise(position)) {
        // A mecha trap: straight across it, out of the strike's reach before the blow.
        target = dash->aim;
        cruise = std::max(kPass, dash->speed);
        advice.hold = false;
    }
    // Caught on a post or a rail end: back off along the path for a moment, then go on.
    if (speed > kStuckSpeed || advice.hold) stuckSince_ = now;
    if (now - stuckSince_ > kStuckTime) backOffUntil_ = now + kBackOffTime, stuckSince_ = now;
    if (now < backOffUntil_) {
        target = points[guideIndex_ > 2 ? guideIndex_ - 2 : 0];
        cruise = kPass * 0.5f;
    }
    const Vec3 wanted = engine::normalized(flat(target - position)) * cruise + ride.lean;
    const Vec3 error = wanted - flat(velocity);
    const Vec3 forward = engine::normalized(flat(rig->forward()));
    const Vec3 right = engine::normalized(flat(rig->right()));
    const float a = std::clamp(glm::dot(error, forward) * kForwardGain, -kMaxAxis, kMaxAxis);
    const float b = std::clamp(glm::dot(error, right) * kSideGain, -kMaxAxis, kMaxAxis);
    const Vec2 move{b / engine::Input::kAxisScale, a / engine::Input::kAxisScale};

    const Vec2 screen = input.screenSize();
    if (!fingerDown_) {
        fingerHome_ = screen * 0.5f;
        finger_ = fingerHome_;
        input.press(finger_);
        fingerDown_ = true;
        return;
    }
    const Vec2 next = finger_ + move;
    const float margin = 40;
    if (next.x < margin || next.y < margin || next.x > screen.x - margin || next.y > screen.y - margin) {
        // The finger reached the screen's edge: lift it and put it down again in the middle.
        releaseFinger(input);
        return;
    }
    if (glm::length(move) < 0.5f) return;
    finger_ = next;
    input.move(finger_);
}

void AutoPlayer::releaseFinger(engine::Input& input) {
    if (!fingerDown_) return;
    input.release();
    fingerDown_ = false;
}

bool AutoPlayer::tapButton(engine::Input& input, engine::Node& button) {
    const auto canvas = engine::ui::clickPoint(scene_, pathBelowRoot(scene_, button));
    if (!canvas) return false;
    input.press(engine::InputScript::toScreen(*canvas, input.screenSize()));
    pressPending_ = true;
    lastTap_ = scene_.time().unscaledTime;
    return true;
}

std::optional<Vec2> AutoPlayer::emptyScreenPoint(engine::Input& input) const {
    const auto* ui = scene_.service<engine::ui::UiSystem>();
    for (const Vec2 canvas :
         {Vec2{540, 1150}, Vec2{540, 1350}, Vec2{300, 1250}, Vec2{780, 1250}, Vec2{540, 950}}) {
        const Vec2 screen = engine::InputScript::toScreen(canvas, input.screenSize());
        if (!ui || ui->hitTest(screen).empty()) return screen;
    }
    return std::nullopt;
}

}  // namespace game::bot
