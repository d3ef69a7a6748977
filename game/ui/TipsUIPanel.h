#pragma once
// The toast: a pick-up notice that rises and vanishes, or an advert result that stays put for
// half a second.
#include <cstdint>
#include <string>

#include "engine/anim/routine.h"
#include "engine/scene/handles.h"
#include "engine/ui/image.h"
#include "game/ui/UIPanelBase.h"

namespace game {

class TipsUIPanel : public UIPanelBase {
public:
    engine::Ref<engine::ui::Image> TipsImg;
    engine::NodeRef _TipsImg;
    engine::NodeRef Nogold;
    engine::Ref<engine::ui::Image> _Nogold;
    int32_t type = 0;

    void onCreate() override;
    void StartInfo(const std::string& StringObj);

private:
    engine::Routine CloseAfter(float seconds);
};

}  // namespace game
