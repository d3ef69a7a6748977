/*
 * Keeps coins and keys turning until the ball touches one, then credits the profile and removes
 * the pickup. A touch must pass Take first, which stores the ball that SitOnBall reads. The count
 * is raised before LiftAndGo, so it is up to date when the collect event goes out.
 */
#include "game/props/Pickups.h"

#include "engine/anim/tween_targets.h"
#include "engine/scene/node.h"
#include "game/core/Counts.h"
#include "game/core/EventMgr.h"
#include "game/core/EventName.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/props/PropSupport.h"
#include "game/ui/TipsUIPanel.h"

namespace game {

void OpenTip(const char* kind) {
    if (auto* tip = OpenUIPanelAs<TipsUIPanel>("TipsUIPanel")) tip->StartInfo(kind);
}

void SpinningPickup::onCreate() {
    curRota = node().localEulerAngles();
    engine::tween::localRotate(node(), {curRota.x, 360, curRota.z}, Speed, engine::RotateMode::Beyond360)
        .setEase(engine::Ease::Linear)
        .setLoops(-1);
}

bool SpinningPickup::Take(engine::Node& ball) {
    if (isGet) return false;
    isGet = true;
    target = ball;
    return true;
}

void SpinningPickup::SitOnBall() {
    node().setPosition(target->position() + engine::Vec3(0, 1, 0));
}

void SpinningPickup::LiftAndGo(const char* what) {
    // This runs after the lift, when the caller has already returned, so `what` must point to text
    // that outlives the call.
    auto go = [this, what] {
        node().destroy();
        EventMgr::Instance().Emit(EventName::PlayerCollect, std::string(what));
    };
    engine::Node* model = TemplateChild(&node(), 0, what);
    // Without a model there is nothing to lift, so the pickup goes and is announced at once.
    if (!model) return go();
    engine::tween::localMove(*model, {0, 1.5f, 0}, 0.15f).onComplete(go);
}

void GoldCoin::onTriggerEnter(const engine::Contact& contact) {
    if (!IsPlayerBall(contact) || !Take(*contact.other)) return;
    SitOnBall();
    PlayClip("eatCoin");
    OpenTip("GetCion");
    PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    profile.Money = SaturatingAdd(profile.Money, 10);
    LiftAndGo(EventName::Coin);
}

void Key::onTriggerEnter(const engine::Contact& contact) {
    if (!IsPlayerBall(contact) || !Take(*contact.other)) return;
    PlayClip("eatKey");
    SitOnBall();
    PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    profile.GameKey = SaturatingAdd(profile.GameKey, 1);
    // The profile holds at most 3 keys: a fourth is still taken, shown and announced, but the
    // count stays at 3.
    if (profile.GameKey > 3) profile.GameKey = 3;
    OpenTip("GetKey");
    LiftAndGo(EventName::Key);
}

}  // namespace game
