/*
 * Settles a finished level. StartInFo clears the HUD, reports the result and sets up the win or
 * lose half, so it must run before the button handlers. On a win a self-renewing pointer tween
 * picks a multiple; a watched video applies it, and both win buttons then pass through Nxet_But
 * and the coin flight to Payout, which books the coins, advances the level and opens the main
 * screen. On a loss a video refills health and reopens the HUD, while restart leads to the main
 * screen.
 */
#include "game/ui/GameOverUIPanel.h"

#include <cmath>

#include "engine/anim/tween_targets.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "game/core/Counts.h"
#include "game/core/EventMgr.h"
#include "game/core/EventName.h"
#include "game/core/GameRoot_Taye.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/ui/AddCoinUIPanel.h"
#include "game/ui/CoinTweenUIPanel.h"
#include "sdk/analytics/KxGameAnalytics.h"

namespace game {
namespace {

engine::Vec2 PlanePosition(engine::Node* node) {
    return node ? engine::Vec2(node->localPosition()) : engine::Vec2(0);
}

}  // namespace

void GameOverUIPanel::StartInFo(bool isWin) {
    IsWin = isWin;
    if (engine::Node* hud = scene().find("GameUIPanel")) hud->destroy();

    PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    if (profile.GamePass == 1) profile.MarkMilestone(profile.endPass_1, "endPass_1", "进入第一关游戏结算");
    if (profile.GamePass == 2) profile.MarkMilestone(profile.endPass_2, "endPass_2", "进入第二关游戏结算");

    // The base reward. Multiple_But multiplies this field in place, so it has to be set afresh for
    // every settlement.
    getCoinNum = 50;
    engine::Node* settle = Find("Settle");
    skeletonAnimation = engine::Ref<engine::ui::UiAnimator>(
        settle ? settle->getComponent<engine::ui::UiAnimator>() : nullptr);
    GameWin = Find("GameWin");
    GameLose = Find("GameLose");
    Money_text = Find("Money/Text");
    Money_textNum = engine::Ref<engine::ui::Text>(TextOf(Money_text.get()));
    ShowCounter(profile.Money);

    auto report = [this](int level, const char* game) {
        if (IsWin)
            KxGameAnalytics::GameWin(level, game);
        else
            KxGameAnalytics::GameFail(level, game);
    };
    if (GameRoot_Taye::Is(GameName::Altrix)) {
        SetText(&node(), "Levels/Text", std::to_string(profile.GamePass));
        // Levels past the last authored number are reported with an offset while the label keeps
        // the real one: with a maximum of 30, level 32 is reported as 10032. The water course uses
        // 20000, which keeps the two ranges apart.
        report(profile.GamePass > profile.MaxGamePass ? profile.GamePass + 10000 : profile.GamePass,
               GameName::Altrix);
    } else if (GameRoot_Taye::Is(GameName::Marivo)) {
        SetText(&node(), "Levels/Text", std::to_string(profile.GamePass_Water));
        report(profile.GamePass_Water > profile.MaxGamePass_Water ? profile.GamePass_Water + 20000
                                                                  : profile.GamePass_Water,
               GameName::Marivo);
    }

    SetActive(GameWin.get(), IsWin);
    SetActive(GameLose.get(), !IsWin);
    if (IsWin) {
        if (skeletonAnimation) {
            skeletonAnimation->play("victory2", 0, false);
            skeletonAnimation->play("victory1", 1, true);
        }
        GameWinUIPanel();
    } else {
        if (skeletonAnimation) {
            skeletonAnimation->play("failed2", 1, false);
            skeletonAnimation->play("failed1", 0, true);
        }
        GameLoseUIPanel();
    }
    Start_Root_();
}

void GameOverUIPanel::Start_Root_() {
    const PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    Root_Key = Find("Root_Key");
    if (GameRoot_Taye::Is(GameName::Marivo)) SetActive(Root_Key.get(), false);
    Money = Find("Money");
    ShowCounter(profile.Money);
    if (Money) BindClick(Money->find("AddMoney"), [this] { AddMoney(); });
    if (!Root_Key) return;
    // Lights the icons below GameKey: with 2 keys, icons 0 and 1 are on and 2 is off.
    for (int i = 0; i < 3; ++i)
        SetActive(Root_Key->find("#" + std::to_string(i) + "/#0"), i < profile.GameKey);
}

void GameOverUIPanel::ShowCounter(int32_t coins) {
    if (Money_textNum) Money_textNum->setText(std::to_string(coins));
}

void GameOverUIPanel::GameWinUIPanel() {
    // Starts on the middle of positions 0 to 4, heading right, so the first landing is on 3.
    arrowsIndex = 2;
    isRight = true;
    NowMultiple = Find("GameWin/Root_Multiple/NowMultiple");
    Money_Text = engine::Ref<engine::ui::Text>(TextOf(Find("GameWin/Money/Text")));
    if (Money_Text) Money_Text->setText("+50");
    But_Text = engine::Ref<engine::ui::Text>(TextOf(Find("GameWin/Advertising_But/Text")));

    engine::Node* cells = Find("GameWin/Root_Multiple");
    for (size_t i = 0; i < Int_Times.size(); ++i) {
        Int_Times[i] = cells ? cells->child(i) : nullptr;
        // No cell is lit until the pointer has landed once.
        SetActive(Int_Times[i].get(), false);
    }
    Advertising_But = Find("GameWin/Advertising_But");
    NextLevel_But = Find("GameWin/NextLevel_But");
    BindClick(Advertising_But.get(), [this] { Multiple_But(); });
    BindClick(NextLevel_But.get(), [this] { Nxet_But(); });
    UpdateMultipel();
}

// One step of the pointer. The direction flips on reaching 4 or 0, giving 3, 4, 3, 2, 1, 0, 1 and
// so on; the index thus stays within 0 to 4, which the kMultiples lookup depends on.
void GameOverUIPanel::UpdateMultipel() {
    if (isRight) {
        if (++arrowsIndex == 4) isRight = false;
    } else {
        if (--arrowsIndex == 0) isRight = true;
    }
    if (!NowMultiple) return;
    // The index moves ahead when the step starts, but the multiple changes only on landing, so a
    // click in mid-step takes the last cell reached. The handle is kept so that Multiple_But can
    // stop the chain.
    tween = engine::tween::localMoveX(*NowMultiple, PointerX(arrowsIndex), 0.5f)
                .setEase(engine::Ease::Flash)
                .onComplete([this] {
                    arrowsMultiple = kMultiples[static_cast<size_t>(arrowsIndex)];
                    for (size_t i = 0; i < Int_Times.size(); ++i)
                        SetActive(Int_Times[i].get(), static_cast<int32_t>(i) == arrowsIndex);
                    // A multiple of 3 shows "+150", the amount a watched video would pay.
                    const std::string reward = "+" + std::to_string(arrowsMultiple * 50);
                    if (Money_Text) Money_Text->setText(reward);
                    if (But_Text) But_Text->setText(reward);
                    // Starts the next step from the finished one, so killing the running tween
                    // ends the whole chain.
                    UpdateMultipel();
                });
}

void GameOverUIPanel::Multiple_But() {
    PlayClick();
    // Stops the pointer before the video, so the multiple paid is the one on show when the button
    // was pressed.
    tween.kill();
    engine::Ref<GameOverUIPanel> self(this);
    ShowRewardVideo(RewardVideoCallBack(
        [self] {
            GameOverUIPanel* panel = self.get();
            if (!panel) return;
            engine::log::info("激励成功");
            ShowToast("AcquiResuccess");
            PlayBgMusic();
            // Before the pointer first lands no cell is chosen; the texts then offer ×1 (+50).
            panel->getCoinNum *= panel->arrowsMultiple > 0 ? panel->arrowsMultiple : 1;
            // From here the path is that of the plain button; only getCoinNum differs, 150 instead
            // of 50 for a multiple of 3.
            panel->Nxet_But();
        },
        [self](const std::string&) {
            GameOverUIPanel* panel = self.get();
            if (!panel) return;
            ShowToast("FailToget");
            PlayBgMusic();
            // A failed video leaves the reward untouched and sets the pointer moving again from
            // the stored index.
            panel->UpdateMultipel();
        }));
}

void GameOverUIPanel::Nxet_But() {
    // Both buttons go before the flight starts, so a second click cannot begin another payout.
    SetActive(Advertising_But.get(), false);
    SetActive(NextLevel_But.get(), false);
    auto* flight = OpenUIPanelAs<CoinTweenUIPanel>("CoinTweenUIPanel");
    // With no flight to report an arrival, the reward is booked at once.
    if (!flight) return Payout();
    flight->StartInfo();
    engine::Node* reward = GameWin ? GameWin->child(0) : nullptr;
    const engine::Vec2 from = PlanePosition(reward) + PlanePosition(reward ? reward->child(0) : nullptr);
    const engine::Vec2 to = PlanePosition(Money.get()) + PlanePosition(Money ? Money->child(0) : nullptr);
    // The flight outlives nothing: callbacks reach this screen only while it exists.
    engine::Ref<GameOverUIPanel> self(this);
    // The first callback fires when all coins have arrived, the second earlier, when the burst
    // ends; the count-up therefore begins before the payment.
    flight->coinTweenStart(
        from, to,
        [self] {
            if (auto* panel = self.get()) panel->Payout();
        },
        [self] {
            if (auto* panel = self.get()) panel->GoldTween();
        });
}

// Counts the reward up on the display only. timeNum is the share shown so far: at 0.2, a reward of
// 50 on a balance of 200 reads 210. The pulse repeats until the share reaches 1. It builds on the
// unpaid balance, so Payout must not have added the reward yet.
void GameOverUIPanel::GoldTween() {
    if (!Money_text) return;
    PulseCounter(
        *Money_text,
        [this] {
            timeNum += 0.2f;
            const float shown = timeNum * static_cast<float>(getCoinNum) +
                                static_cast<float>(PlayerPrefsMgr::Instance().Money);
            ShowCounter(static_cast<int32_t>(std::floor(shown)));
        },
        [this] {
            if (timeNum < 1) GoldTween();
        });
}

void GameOverUIPanel::Payout() {
    PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    profile.Money = SaturatingAdd(profile.Money, getCoinNum);
    // Replaces whatever the count-up last showed with the booked total.
    ShowCounter(profile.Money);
    profile.SaveGame_Data();
    // Only the course being played moves on; the other one's level number stays as it is.
    if (GameRoot_Taye::Is(GameName::Altrix)) {
        profile.GamePass = NextLevel(profile.GamePass);
    } else if (GameRoot_Taye::Is(GameName::Marivo)) {
        profile.GamePass_Water = NextLevel(profile.GamePass_Water);
        EventMgr::Instance().Emit(EventName::gameRestarte);
    }
    HandOver(*this, "MainUIPanel");
    // Sent after the level number has advanced, so listeners that read the profile find the new
    // level.
    EventMgr::Instance().Emit(EventName::WinRotate);
    timeNum = 0;
}

void GameOverUIPanel::GameLoseUIPanel() {
    BindClick(Find("GameLose/Advertising_But"), [this] { Resurgence(); });
    BindClick(Find("GameLose/Restart_But"), [this] { Restart_But(); });
}

// The refill depends on the HUD: if it cannot be opened, health stays as it was and no event is
// sent.
void GameOverUIPanel::Resurgence() {
    engine::Ref<GameOverUIPanel> self(this);
    ShowRewardVideo(RewardVideoCallBack(
        [self] {
            GameOverUIPanel* panel = self.get();
            if (!panel) return;
            ShowToast("AcquiResuccess");
            PlayBgMusic();
            engine::Node* hud = HandOver(*panel, "GameUIPanel");
            if (!hud) return;
            // StartInFo finds the HUD by this exact name to remove it at the next settlement.
            hud->setName("GameUIPanel");
            PlayClick();
            PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
            if (GameRoot_Taye::Is(GameName::Altrix)) profile.Hp = 5;
            if (GameRoot_Taye::Is(GameName::Marivo)) profile.Hp_water = 5;
            profile.SaveGame_Data();
            // Comes after health is set to 5 and saved, so a listener reading it sees the refilled
            // value.
            EventMgr::Instance().Emit(EventName::ballDie);
        },
        [self](const std::string&) {
            if (!self) return;
            ShowToast("FailToget");
            PlayBgMusic();
        }));
}

void GameOverUIPanel::Restart_But() {
    PlayClick();
    // The restart event is sent only once the main screen has opened.
    if (!HandOver(*this, "MainUIPanel")) return;
    if (GameRoot_Taye::Is(GameName::Altrix) || GameRoot_Taye::Is(GameName::Marivo))
        EventMgr::Instance().Emit(EventName::gameRestarte);
}

void GameOverUIPanel::AddMoney() {
    PlayClick();
    engine::Node* grant = HandOver(*this, "AddCoinUIPanel");
    // The outcome travels inside the name, since the coin screen has to reopen this one in the
    // same state. The 1 is the index used when no shop is the return target.
    if (auto* coins = grant ? grant->getComponent<AddCoinUIPanel>() : nullptr)
        coins->StartInfo(IsWin ? "GameOverUIPanel_Win" : "GameOverUIPanel_Lose", 1);
}

}  // namespace game
