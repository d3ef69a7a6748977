/*
 * Grants a fixed sum for a watched video and leads back to the screen named in StartInfo, which
 * must run first because it stores that name and binds the buttons. A successful video goes
 * through GatCoin to the coin flight: the end of the burst pulses the counter with the coming
 * total, and the arrival of the coins books the money. The balance changes only in PayGrant, so
 * what the pulse shows is a preview.
 */
#include "game/ui/AddCoinUIPanel.h"

#include <cmath>

#include "engine/base/log.h"
#include "game/core/Counts.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/ui/CoinTweenUIPanel.h"
#include "game/ui/GameOverUIPanel.h"
#include "game/ui/SkinShopLink.h"

namespace game {
namespace {

engine::Vec2 PlanePosition(const engine::Node* node) {
    return node ? engine::Vec2(node->localPosition()) : engine::Vec2(0);
}

// Touches only the profile and no panel, so it can run after this screen is gone. It saves at
// once, so the grant does not wait for a later save.
void PayGrant() {
    PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    profile.Money = SaturatingAdd(profile.Money, AddCoinUIPanel::kGrant);
    profile.SaveGame_Data();
}

}  // namespace

void AddCoinUIPanel::StartInfo(const std::string& name, int32_t index) {
    UIPanel = name;
    index_ = index;
    Money_text = Find("Money/Text");
    Money_textNum = engine::Ref<engine::ui::Text>(TextOf(Money_text.get()));
    if (Money_textNum) Money_textNum->setText(std::to_string(PlayerPrefsMgr::Instance().Money));

    engine::Node* body = node().child(0);
    BindClick(body ? body->find("VideoGet_But") : nullptr, [this] { VideoGet_But(); });
    BindClick(body ? body->find("Back_But") : nullptr, [this] { Back_But(); });
}

void AddCoinUIPanel::VideoGet_But() {
    // The result may arrive after the screen is destroyed; both callbacks then do nothing.
    engine::Ref<AddCoinUIPanel> self(this);
    ShowRewardVideo(RewardVideoCallBack(
        [self] {
            if (!self) return;
            ShowToast("AcquiResuccess");
            PlayBgMusic();
            self->GatCoin();
        },
        [self](const std::string&) {
            if (!self) return;
            ShowToast("FailToget");
            PlayBgMusic();
        }));
}

void AddCoinUIPanel::GatCoin() {
    auto* flight = OpenUIPanelAs<CoinTweenUIPanel>("CoinTweenUIPanel");
    // Without a flight panel no arrival callback would come, so the grant is paid directly.
    if (!flight) return PayGrant();
    flight->StartInfo();
    engine::Node* money = Find("Money");
    // Adding a node's local position to its parent's gives a point in the frame above; a missing
    // node counts as the origin.
    const engine::Vec2 from = PlanePosition(&node()) + PlanePosition(Find("BG"));
    const engine::Vec2 to = PlanePosition(money) + PlanePosition(money ? money->child(0) : nullptr);
    // A watched advert pays also when the player has left this screen while the coins fly.
    engine::Ref<AddCoinUIPanel> self(this);
    flight->coinTweenStart(
        from, to,
        [self] {
            PayGrant();
            if (!self) return;
            self->timeNum = 0;
            // A grant that landed while another flew is counted in too.
            if (self->Money_textNum)
                self->Money_textNum->setText(std::to_string(PlayerPrefsMgr::Instance().Money));
        },
        [self] {
            if (self) self->GoldTween();
        });
}

// Nothing is booked yet when this runs: a balance of 1200 is shown as 1700, the same figure the
// arrival callback writes after paying.
void AddCoinUIPanel::GoldTween() {
    if (!Money_text) return;
    PulseCounter(*Money_text, [this] {
        timeNum += 0.2f;
        const float shown = static_cast<float>(PlayerPrefsMgr::Instance().Money + kGrant);
        if (Money_textNum) Money_textNum->setText(std::to_string(static_cast<int32_t>(std::floor(shown))));
    });
}

// The result screen serves both outcomes, so the stored name carries win or lose and is turned
// back into the flag here. For a shop the name also selects the component that receives the skin
// index.
void AddCoinUIPanel::Back_But() {
    PlayClick();
    if (UIPanel == "MainUIPanel") {
        HandOver("MainUIPanel");
    } else if (UIPanel == "GameOverUIPanel_Win" || UIPanel == "GameOverUIPanel_Lose") {
        if (auto* result = HandOverTo<GameOverUIPanel>("GameOverUIPanel"))
            result->StartInFo(UIPanel == "GameOverUIPanel_Win");
    } else if (UIPanel == "BallSkinUIPanel" || UIPanel == "SkyBoxSkinUIPanel") {
        engine::Node* shop = HandOver("ShopSkinUIPanel", UIPanel.c_str());
        if (auto* link = shop ? dynamic_cast<SkinShopLink*>(shop->getComponent(UIPanel)) : nullptr)
            link->UpdateInFo(index_);
    } else {
        // An unknown name still closes the panel, so the player is not held on it.
        engine::log::error("AddCoinUIPanel: no screen to return to for \"" + UIPanel + "\"");
        Close();
    }
}

}  // namespace game
