#pragma once
// The prize wheel: every spin is paid for by a rewarded advert. The wheel turns for 5 s onto a
// sector drawn at random, the coins of its prize fly into the counter, and the player may spin
// again or go back to the main screen.
#include <array>
#include <cstdint>

#include "engine/anim/tween.h"
#include "engine/scene/handles.h"
#include "engine/ui/text.h"
#include "game/ui/UIPanelBase.h"

namespace game {

class TurntableUIPanel : public UIPanelBase {
public:
    // Coins by sector; sector i sits under the pointer when the wheel stands at −45·i degrees.
    static constexpr std::array<int32_t, 8> kPrizes{200, 1000, 50, 800, 100, 1500, 150, 2000};
    static constexpr float kSpinSeconds = 5;

    engine::NodeRef Root_Key;
    engine::NodeRef Money_text;
    engine::Ref<engine::ui::Text> Money_textNum;
    engine::NodeRef Black_But;
    engine::NodeRef Draw_But;
    engine::NodeRef Atpresent;
    int32_t rewardIndex = 0;
    engine::NodeRef Root_Turntable;
    std::array<int32_t, 8> Turntable_Int{};
    float timeNum = 0;

    void onStart() override;
    void onUpdate() override;

    void Black();
    void Draw();
    void Turntable();
    void GatCoin();
    void GoldTween();

private:
    void Payout();
    void ShowButtons(bool on);
    // The sector under the pointer at the wheel's present angle.
    int32_t SectorUnderPointer() const;

    engine::NodeRef pointer_;
    engine::Tween pointerTween_;
    int32_t tickedSector_ = 0;
};

}  // namespace game
