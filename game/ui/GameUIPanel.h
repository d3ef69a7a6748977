#pragma once
// The in-game HUD: level number, keys, lives drawn with the ball skin's picture, coins, the
// flight of a picked-up item into its counter, and the pause button.
#include <string>

#include "engine/base/math.h"
#include "engine/scene/handles.h"
#include "engine/scene/value.h"
#include "engine/ui/sprite.h"
#include "game/ui/UIPanelBase.h"

namespace game {

class GameUIPanel : public UIPanelBase {
public:
    engine::NodeRef Levels;
    engine::NodeRef Root_Reset;
    engine::ui::Sprite sprite;  // the empty life slot
    engine::NodeRef Money;
    engine::NodeRef Root_Key;
    engine::NodeRef prop;
    engine::Vec3 propStrat{0};

    void onStart() override;
    void onDestroy() override;

    void Suspend_But();
    void gameWin(const std::string& name, const engine::Value& udata);
    void updateResetBall_HP(const std::string& name, const engine::Value& udata);
    void PlayerCollect(const std::string& name, const engine::Value& udata);

private:
    void LightKeys();
    // Flies the pick-up icon to a counter node and runs `arrived` when it has shrunk there.
    void FlyProp(const std::string& spritePath, engine::Node* target, float endScale,
                 std::function<void()> arrived);
    bool subscribed_ = false;
};

}  // namespace game
