/*
 * Draws the run's counters from the saved profile and refreshes them from three bus events.
 * onStart looks up the nodes, records the pick-up icon's resting place and the empty-slot sprite,
 * subscribes, and then emits updateResetBall so that the lives row is drawn by the same handler
 * that later updates it. A collected item goes from PlayerCollect to FlyProp, and its counter is
 * redrawn when the icon lands. The handlers are bound to this object by pointer, so onDestroy
 * takes off the three listeners that onStart added.
 */
#include "game/ui/GameUIPanel.h"

#include "engine/anim/tween_targets.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "game/core/Analytics.h"
#include "game/core/EventMgr.h"
#include "game/core/EventName.h"
#include "game/core/GameRoot_Taye.h"
#include "game/core/LoadMgr.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/ui/PauseUIPanel.h"
#include "sdk/analytics/KxGameAnalytics.h"

namespace game {
namespace {

constexpr int kLifeIcons = 5;

// A skin's picture from the image catalogue; "" (logged) for an index the catalogue lacks.
std::string SkinPicture(const std::vector<std::string>& pictures, int skin) {
    if (skin >= 0 && static_cast<size_t>(skin) < pictures.size()) return pictures[static_cast<size_t>(skin)];
    engine::log::error("no ball picture for skin " + std::to_string(skin));
    return {};
}

}  // namespace

void GameUIPanel::onStart() {
    PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    if (profile.GamePass == 1) Analytics::EventWithName("开始第一关游戏");

    Levels = Find("Levels");
    Root_Key = Find("Root_Key");
    LightKeys();
    if (GameRoot_Taye::Is(GameName::Altrix)) {
        SetText(Levels.get(), "#0", std::to_string(profile.GamePass));
        // A level past MaxGamePass is reported with 10000 added: with a maximum of 100, level 101
        // goes out as 10101 while level 100 stays 100. The label above keeps the plain number.
        const int level =
            profile.GamePass > profile.MaxGamePass ? profile.GamePass + 10000 : profile.GamePass;
        KxGameAnalytics::GameStart(level, GameName::Altrix);
    } else if (GameRoot_Taye::Is(GameName::Marivo)) {
        SetText(Levels.get(), "#0", std::to_string(profile.GamePass_Water));
        SetActive(Root_Key.get(), false);
        const int level = profile.GamePass_Water > profile.MaxGamePass_Water ? profile.GamePass_Water + 20000
                                                                             : profile.GamePass_Water;
        KxGameAnalytics::GameStart(level, GameName::Marivo);
    } else if (GameRoot_Taye::Is(GameName::Quendo)) {
        engine::log::info("3333");
    }

    prop = Find("prop");
    if (prop) {
        prop->setActive(false);
        // The icon's start position is read before the first flight moves it; PlayerCollect puts
        // the icon back here each time.
        propStrat = prop->position();
    }
    BindClick(Find("Suspend_But"), [this] { Suspend_But(); });

    EventMgr& bus = EventMgr::Instance();
    bus.AddListener(EventName::gameWin, {this, &GameUIPanel::gameWin});
    bus.AddListener(EventName::updateResetBall, {this, &GameUIPanel::updateResetBall_HP});
    bus.AddListener(EventName::PlayerCollect, {this, &GameUIPanel::PlayerCollect});
    // Tells onDestroy that there are listeners to remove; a panel destroyed before onStart leaves
    // it false.
    subscribed_ = true;

    Root_Reset = Find("Root_Reset");
    // The first slot's picture must be taken before the emit below, since the redraw may put a
    // ball picture into that slot and the empty look would be lost.
    if (engine::Node* first = Root_Reset ? Root_Reset->child(0) : nullptr)
        if (auto* image = ImageOf(first)) sprite = image->sprite();

    Money = Find("Money");
    SetText(Money.get(), "Text", std::to_string(profile.Money));
    bus.Emit(EventName::updateResetBall);
}

void GameUIPanel::onDestroy() {
    // HasInstance is asked first so that teardown does not call Instance() on a bus that is
    // already gone.
    if (subscribed_ && EventMgr::HasInstance()) {
        EventMgr& bus = EventMgr::Instance();
        bus.RemoveListener(EventName::gameWin, {this, &GameUIPanel::gameWin});
        bus.RemoveListener(EventName::updateResetBall, {this, &GameUIPanel::updateResetBall_HP});
        bus.RemoveListener(EventName::PlayerCollect, {this, &GameUIPanel::PlayerCollect});
    }
    UIPanelBase::onDestroy();
}

void GameUIPanel::LightKeys() {
    const int keys = PlayerPrefsMgr::Instance().GameKey;
    if (!Root_Key) return;
    for (int i = 0; i < 3; ++i) SetActive(Root_Key->find("#" + std::to_string(i) + "/#0"), i < keys);
}

void GameUIPanel::updateResetBall_HP(const std::string&, const engine::Value&) {
    const PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    const Game_Image& images = LoadMgr::Instance().game_Image;
    const bool sky = GameRoot_Taye::Is(GameName::Altrix);
    const int lives = sky ? profile.Hp : profile.Hp_water;
    const std::string full = sky ? SkinPicture(images.Ball_Image, profile.NowPlayerBallSkin)
                                 : SkinPicture(images.Ball_Image_Water, profile.NowPlayerBallSkin_Water);
    if (!Root_Reset) return;
    // Three lives put the ball picture on icons 0 to 2 and the empty sprite on 3 and 4; a count
    // above five just fills the row.
    for (int i = 0; i < kLifeIcons; ++i) {
        engine::ui::Image* icon = ImageOf(Root_Reset->child(static_cast<size_t>(i)));
        if (!icon) continue;
        if (i < lives)
            icon->setSpritePath(full);
        else
            icon->setSprite(sprite);
    }
}

void GameUIPanel::gameWin(const std::string&, const engine::Value&) {
    PlaySound("gameWin", 0.3f);
    Close();
}

void GameUIPanel::PlayerCollect(const std::string&, const engine::Value& udata) {
    if (!prop) return;
    prop->setActive(true);
    // Each flight starts from double size at the recorded spot, because the previous one left the
    // icon shrunk on a counter.
    prop->setLocalScale(engine::Vec3(2));
    prop->setPosition(propStrat);
    const auto* kind = std::get_if<std::string>(&udata);
    if (!kind) return;

    const PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    const Game_Image& images = LoadMgr::Instance().game_Image;
    if (*kind == EventName::HP) {
        // The profile count must already include the new life: with Hp at 3 the icon flies to
        // child 2, the slot just gained. The key branch counts the same way.
        engine::Node* slot = Root_Reset ? Root_Reset->child(static_cast<size_t>(profile.Hp - 1)) : nullptr;
        FlyProp(SkinPicture(images.Ball_Image, profile.NowPlayerBallSkin), slot, 0.5f,
                [] { EventMgr::Instance().Emit(EventName::updateResetBall); });
    } else if (*kind == EventName::Key) {
        engine::Node* slot = Root_Key ? Root_Key->child(static_cast<size_t>(profile.GameKey - 1)) : nullptr;
        FlyProp(images._Key, slot, 1, [this] { LightKeys(); });
    } else if (*kind == EventName::Coin) {
        FlyProp(images.Cion, Money ? Money->child(0) : nullptr, 1,
                [this] { SetText(Money.get(), "Text", std::to_string(PlayerPrefsMgr::Instance().Money)); });
    }
}

void GameUIPanel::FlyProp(const std::string& spritePath, engine::Node* target, float endScale,
                          std::function<void()> arrived) {
    ShowSprite(prop.get(), spritePath);
    // A count beyond the row (no such slot) keeps the icon where it starts; it still shrinks and lands.
    if (target) engine::tween::move(*prop, target->position(), 0.3f);
    // Completion hangs on the scale tween because the move is skipped when there is no target.
    // Both last 0.3 s, so the icon is hidden and the counter redrawn as it arrives.
    engine::tween::scale(*prop, endScale, 0.3f).onComplete([this, arrived = std::move(arrived)] {
        SetActive(prop.get(), false);
        arrived();
    });
}

void GameUIPanel::Suspend_But() {
    PlayClick();
    if (auto* pause = OpenUIPanelAs<PauseUIPanel>("PauseUIPanel")) pause->GameUIPanel = node();
}

}  // namespace game
