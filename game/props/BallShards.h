#pragma once
// The pieces a ball breaks into. The level controllers show them at a "broken" death; from then
// they burst out of the ball, tumble, bounce on the floor under it and shrink away before the
// respawn hides them again. They move on game time and draw no random numbers, so a replay
// shows the same burst.
#include <vector>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"

namespace game {

class BallShards : public engine::Component {
public:
    float speed = 5.0f;    // metres per second outward at the burst
    float seconds = 1.8f;  // from the burst until the last shard has shrunk away

    void onEnable() override;
    void onUpdate() override;

private:
    struct Shard {
        engine::NodeRef node;
        engine::Vec3 velocity{0};
        engine::Vec3 spin{0};  // degrees per second about its local axes
        engine::Vec3 scale{1};
    };
    std::vector<Shard> shards_;
    float age_ = 0;
    float floorHeight_ = 0;
};

}  // namespace game
