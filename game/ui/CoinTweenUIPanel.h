#pragma once
// The coin flight: the coins of "CoinRoot" burst out around a start point, then fly to a coin
// counter. The caller hears when the burst is over and when every coin has arrived; the panel
// then closes itself. Points are in the local frame of "CoinRoot".
#include <cstdint>
#include <functional>

#include "engine/base/math.h"
#include "engine/scene/handles.h"
#include "game/ui/UIPanelBase.h"

namespace game {

class CoinTweenUIPanel : public UIPanelBase {
public:
    engine::NodeRef CoinRoot;
    int32_t childCount = 0;
    int32_t curIndex = 0;

    void StartInfo();
    void coinTweenStart(engine::Vec2 startPos, engine::Vec2 endPos, std::function<void()> onComplete,
                        std::function<void()> oneComplete);
    void coinRun(engine::Vec2 endPos, std::function<void()> onComplete);
};

}  // namespace game
