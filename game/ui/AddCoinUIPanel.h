#pragma once
// The coin grant behind every coin counter's "+" button: each granted rewarded advert flies 500
// coins into the counter; its back button reopens the screen that opened it.
#include <cstdint>
#include <string>

#include "engine/scene/handles.h"
#include "engine/ui/text.h"
#include "game/ui/UIPanelBase.h"

namespace game {

class AddCoinUIPanel : public UIPanelBase {
public:
    static constexpr int32_t kGrant = 500;

    engine::NodeRef Money_text;
    engine::Ref<engine::ui::Text> Money_textNum;
    // The return target: "MainUIPanel", "GameOverUIPanel_Win", "GameOverUIPanel_Lose",
    // "BallSkinUIPanel" or "SkyBoxSkinUIPanel".
    std::string UIPanel;
    float timeNum = 0;

    // `index` is the skin on show when a shop is the return target, 1 otherwise.
    void StartInfo(const std::string& name, int32_t index);
    void VideoGet_But();
    void Back_But();
    void GatCoin();
    void GoldTween();

private:
    int32_t index_ = 1;
};

}  // namespace game
