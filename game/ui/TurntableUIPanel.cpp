/*
 * Spins a prize wheel whose result is settled before it moves. `Draw` hides the buttons and asks
 * for a video; on success `Turntable` draws `rewardIndex` and turns the wheel to that sector,
 * `GatCoin` sends the coins flying, and `Payout` adds the prize to the profile, saves it and
 * brings the buttons back. `rewardIndex` links these steps, so no second spin may start before the
 * payout. Meanwhile `onUpdate` watches the wheel's angle and flicks the pointer.
 */
#include "game/ui/TurntableUIPanel.h"

#include <cmath>

#include "engine/anim/tween_targets.h"
#include "engine/base/random.h"
#include "game/core/AudionSoundMgr.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/ui/CoinTweenUIPanel.h"

namespace game {
namespace {

// A full turn shared by eight sectors: 360 / 8.
constexpr float kSectorDegrees = 45;
// The pointer flicks back by this much each time a sector boundary passes under it.
constexpr float kTickDegrees = 16;

engine::Vec2 PlanePosition(const engine::Node* node) {
    return node ? engine::Vec2(node->localPosition()) : engine::Vec2(0);
}

}  // namespace

void TurntableUIPanel::onStart() {
    ShowSkinAdverts("TurntableUIPanel");
    Turntable_Int = kPrizes;

    const PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    Root_Key = Find("Root_Key");
    Money_text = Find("Money/Text");
    Money_textNum = engine::Ref<engine::ui::Text>(TextOf(Money_text.get()));
    if (Money_textNum) Money_textNum->setText(std::to_string(profile.Money));

    Root_Turntable = Find("Turntable/Root_Turntable");
    engine::Node* turntable = Find("Turntable");
    Atpresent = turntable ? turntable->child(1) : nullptr;
    pointer_ = Find("Turntable/Pointer");
    for (size_t i = 0; i < Turntable_Int.size(); ++i) {
        std::string label = "+";
        label += std::to_string(Turntable_Int[i]);
        SetText(Root_Turntable ? Root_Turntable->child(i) : nullptr, "#0", label);
    }

    Black_But = Find("Black_But");
    Draw_But = Find("Draw_But");
    // One mark per key held, up to three: with `GameKey` 2, the marks of slots 0 and 1 are on and
    // that of slot 2 is off.
    for (size_t i = 0; i < 3; ++i) {
        engine::Node* slot = Root_Key ? Root_Key->child(i) : nullptr;
        SetActive(slot ? slot->child(0) : nullptr, static_cast<int>(i) < profile.GameKey);
    }

    BindClick(Black_But.get(), [this] { Black(); });
    BindClick(Draw_But.get(), [this] { Draw(); });
    // Starting from the present sector keeps the first update from flicking the pointer with the
    // wheel at rest.
    tickedSector_ = SectorUnderPointer();
}

void TurntableUIPanel::Black() {
    PlayClick();
    HandOver("MainUIPanel");
}

void TurntableUIPanel::Draw() {
    PlayClick();
    ShowButtons(false);
    // The answer may come after this panel is gone, so the callbacks go through a checked
    // reference instead of `this`.
    engine::Ref<TurntableUIPanel> self(this);
    ShowRewardVideo(RewardVideoCallBack(
        [self] {
            if (!self) return;
            ShowToast("AcquiResuccess");
            PlayBgMusic();
            self->Turntable();
        },
        [self](const std::string&) {
            if (!self) return;
            ShowToast("FailToget");
            PlayBgMusic();
            self->ShowButtons(true);
        }));
}

void TurntableUIPanel::Turntable() {
    rewardIndex = engine::Random::shared().range(0, 8);
    PlaySound("TurntableClick", 1);
    if (!Root_Turntable) return GatCoin();
    // Ten full clockwise turns plus the sector's offset: index 3 gives -(135 + 3600) = -3735
    // degrees, which amounts to -135, the sector of the 800 prize.
    const float finalZ = -(kSectorDegrees * static_cast<float>(rewardIndex) + 3600);
    engine::tween::localRotate(*Root_Turntable, {0, 0, finalZ}, kSpinSeconds, engine::RotateMode::Beyond360)
        .setEase(engine::Ease::InOutCirc)
        .onComplete([this] {
            AudionSoundMgr::Instance().stop_all_sounds();
            PlaySound("AwardClick", 1);
            SetActive(Atpresent.get(), true);
            GatCoin();
        });
}

void TurntableUIPanel::GatCoin() {
    auto* flight = OpenUIPanelAs<CoinTweenUIPanel>("CoinTweenUIPanel");
    // If the coin flight cannot open, the prize is paid at once; otherwise the buttons would stay
    // hidden.
    if (!flight) return Payout();
    flight->StartInfo();
    engine::Node* money = Find("Money");
    const engine::Vec2 from = PlanePosition(&node()) + PlanePosition(Find("Turntable"));
    const engine::Vec2 to = PlanePosition(money) + PlanePosition(money ? money->child(0) : nullptr);
    engine::Ref<TurntableUIPanel> self(this);
    flight->coinTweenStart(
        from, to,
        [self] {
            if (self) self->Payout();
        },
        [self] {
            if (self) self->GoldTween();
        });
}

void TurntableUIPanel::GoldTween() {
    if (!Money_text) return;
    PulseCounter(*Money_text, [this] {
        timeNum += 0.2f;
        // The sum assumes the prize is not yet in the balance: 500 coins and index 1 show 500 +
        // 1000 = 1500, the figure `Payout` arrives at.
        const float shown = static_cast<float>(PlayerPrefsMgr::Instance().Money +
                                               Turntable_Int[static_cast<size_t>(rewardIndex)]);
        if (Money_textNum) Money_textNum->setText(std::to_string(static_cast<int32_t>(std::floor(shown))));
    });
}

void TurntableUIPanel::Payout() {
    PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    profile.Money += Turntable_Int[static_cast<size_t>(rewardIndex)];
    if (Money_textNum) Money_textNum->setText(std::to_string(profile.Money));
    ShowButtons(true);
    profile.SaveGame_Data();
    timeNum = 0;
}

void TurntableUIPanel::ShowButtons(bool on) {
    SetActive(Black_But.get(), on);
    SetActive(Draw_But.get(), on);
}

int32_t TurntableUIPanel::SectorUnderPointer() const {
    if (!Root_Turntable) return 0;
    // The wheel turns clockwise (negative angles): sector i is up at −45·i.
    const float turned = std::fmod(360 - Root_Turntable->localEulerAngles().z, 360.0f);
    // Half a sector is added so that a sector spans 22.5 degrees to either side of its centre: 135
    // gives 157.5 / 45 = 3.5, sector 3. From 337.5 on the quotient reaches 8, and `% 8` turns it
    // back into sector 0.
    return static_cast<int32_t>(std::floor((turned + kSectorDegrees / 2) / kSectorDegrees)) % 8;
}

void TurntableUIPanel::onUpdate() {
    const int32_t sector = SectorUnderPointer();
    // One flick at most per update, even when a fast wheel has passed several boundaries since the
    // last.
    if (sector == tickedSector_ || !pointer_) return;
    tickedSector_ = sector;
    // Each peg that passes knocks the pointer aside; it springs back before the next one.
    pointerTween_.kill();
    pointer_->setLocalEulerAngles({0, 0, kTickDegrees});
    pointerTween_ = engine::tween::localRotate(*pointer_, {0, 0, 0}, 0.12f);
}

}  // namespace game
