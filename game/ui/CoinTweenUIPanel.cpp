/*
 * Moves the coins in two phases with curIndex as the barrier: durations are random, so whichever
 * coin finishes last starts the next step. StartInfo must precede coinTweenStart, as it supplies
 * the root and the count.
 */
#include "game/ui/CoinTweenUIPanel.h"

#include "engine/anim/tween_targets.h"
#include "engine/base/log.h"
#include "engine/base/random.h"

namespace game {

void CoinTweenUIPanel::StartInfo() {
    CoinRoot = Find("CoinRoot");
    // A snapshot: coins added or removed during a flight would upset the count.
    childCount = CoinRoot ? static_cast<int32_t>(CoinRoot->childCount()) : 0;
    curIndex = 0;
    if (childCount == 0)
        engine::log::error("CoinTweenUIPanel: no coins under CoinRoot, the flight never ends");
}

void CoinTweenUIPanel::coinTweenStart(engine::Vec2 startPos, engine::Vec2 endPos,
                                      std::function<void()> onComplete, std::function<void()> oneComplete) {
    if (!CoinRoot) return;
    engine::Random& random = engine::Random::shared();
    for (const auto& coin : CoinRoot->children()) {
        coin->setLocalPosition({startPos.x, startPos.y, 0});
        // A start at (100, 50) scatters coins over x -100 to 300 and y -150 to 250.
        const float dx = random.range(-200.0f, 200.0f);
        const float dy = random.range(-200.0f, 200.0f);
        const float seconds = random.range(0.5f, 1.0f);
        engine::tween::localMove(*coin, {startPos.x + dx, startPos.y + dy, 0}, seconds)
            .onComplete([this, endPos, onComplete, oneComplete] {
                if (++curIndex < childCount) return;
                // Reset before coinRun, which counts arrivals with the same field.
                curIndex = 0;
                coinRun(endPos, onComplete);
                if (oneComplete) oneComplete();
            });
    }
}

void CoinTweenUIPanel::coinRun(engine::Vec2 endPos, std::function<void()> onComplete) {
    PlaySound("AddCoin", 1);
    engine::Random& random = engine::Random::shared();
    for (const auto& coin : CoinRoot->children()) {
        engine::tween::localMove(*coin, {endPos.x, endPos.y, 0}, random.range(0.5f, 1.0f))
            .onComplete([this, onComplete] {
                if (++curIndex < childCount) return;
                // The caller is told before the panel closes.
                if (onComplete) onComplete();
                Close();
            });
    }
}

}  // namespace game
