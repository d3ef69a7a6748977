#pragma once
// The frame a swinging hazard hangs from. Hammers and axes swing by turning their own root about
// its local z axis, so a frame modelled as a child would swing with them; this component, on a
// child at the pivot, turns that roll back after the tweens of each frame so that the frame
// stands still while the arm swings through it.
#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace game {

class SwingFrame : public engine::Component {
public:
    void onCreate() override;
    void onLateUpdate() override;

private:
    engine::Quat authored_{1, 0, 0, 0};
};

}  // namespace game
