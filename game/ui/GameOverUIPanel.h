#pragma once
// The result screen. The win variant pays 50 coins, or 50 × the multiplier under the sweeping
// pointer after a rewarded advert, flies the coins into the counter and advances the level; the
// lose variant revives the ball after a rewarded advert or restarts from the main screen.
#include <array>
#include <cstdint>

#include "engine/anim/tween.h"
#include "engine/scene/handles.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_animator.h"
#include "game/play/CourseLinks.h"
#include "game/ui/UIPanelBase.h"

namespace game {

// The sky controller opens it through its result-screen link.
class GameOverUIPanel : public ResultScreenLink {
public:
    // Multiplier by pointer position, and the pointer's local x there.
    static constexpr std::array<int32_t, 5> kMultiples{2, 3, 5, 3, 2};
    static constexpr float PointerX(int32_t index) { return static_cast<float>(index * 185 - 400); }

    engine::NodeRef Root_Key;
    engine::NodeRef Money;
    engine::NodeRef GameWin;
    engine::NodeRef GameLose;
    engine::Ref<engine::ui::UiAnimator> skeletonAnimation;
    engine::Ref<engine::ui::Text> Money_Text;
    engine::Ref<engine::ui::Text> But_Text;
    bool isRight = true;
    int32_t arrowsIndex = 2;
    int32_t arrowsMultiple = 0;
    engine::NodeRef NowMultiple;
    engine::NodeRef Money_text;
    engine::NodeRef Advertising_But;
    engine::NodeRef NextLevel_But;
    engine::Ref<engine::ui::Text> Money_textNum;
    int32_t getCoinNum = 50;
    std::array<engine::NodeRef, 5> Int_Times;
    bool IsWin = false;
    float timeNum = 0;
    engine::Tween tween;

    void StartInFo(bool isWin) override;
    void onDestroy() override { TracePanelClosed(*this); }
    void GameWinUIPanel();
    void GameLoseUIPanel();
    void Start_Root_();
    void UpdateMultipel();

    void Multiple_But();
    void Nxet_But();
    void Resurgence();
    void Restart_But();
    void AddMoney();
    void GoldTween();

private:
    engine::Node* Find(std::string_view path) const { return node().find(path); }
    void Close() { node().destroy(); }
    void Payout();
    void ShowCounter(int32_t coins);
};

}  // namespace game
