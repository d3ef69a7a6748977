#pragma once
// The main screen: the hub between runs. It shows the coming levels, the keys and the coins over
// the live course, opens settings, shops, prize wheel and coin grant, switches between the sky
// and water courses, and starts a run when the screen is touched outside its buttons.
#include <cstdint>

#include "engine/base/math.h"
#include "engine/scene/handles.h"
#include "engine/ui/ui_animator.h"
#include "game/ui/UIPanelBase.h"

namespace game {

class MainUIPanel : public UIPanelBase {
public:
    engine::NodeRef Root_Key;
    engine::NodeRef Root_Pass;
    engine::NodeRef Money;
    engine::Ref<engine::ui::UiAnimator> PatternAnimation;
    int32_t Levels = 0;
    int32_t GamePoss = 0;

    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

    void Start_Root_();
    bool IsPointerOverUiElement(engine::Vec2 mousePosition) const;
    void OpenInGameHud();

    void AddMoney();
    void _Set_But();
    void _SkyBoxSkin_But();
    void _PlayerSkin_But();
    void _Turntable_But();
    void _Pattern_But();
    void ssss();

private:
    void ShowLevels();
    void OpenShop(const char* previewEvent, const char* openValue, const char* shop);
    bool addMoneyBound_ = false;
};

}  // namespace game
