#pragma once
// The settings panel: music, sound effects and vibration switches, stored when it is left.
#include "engine/scene/handles.h"
#include "game/ui/UIPanelBase.h"

namespace game {

class SetUIPanel : public UIPanelBase {
public:
    engine::NodeRef IsMusic;
    engine::NodeRef Issound;
    engine::NodeRef Isshake;
    engine::NodeRef GoBack;

    void onStart() override;
    void MusicClick();
    void SoundClick();
    void ShakeClick();
    void GoBackClick();
};

}  // namespace game
