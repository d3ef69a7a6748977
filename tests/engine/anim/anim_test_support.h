#pragma once
// A small scene with the animation services, run frame by frame at a fixed delta.
#include "engine/anim/animation.h"
#include "engine/scene/scene.h"

namespace engine::test {

inline constexpr float kFrame = 1.0f / 60.0f;

class AnimScene {
public:
    AnimScene() { addAnimationServices(scene); }

    void frames(int count, float delta = kFrame) {
        for (int i = 0; i < count; ++i) scene.frame(delta);
    }
    // Frames of 1/60 s until the game clock has advanced by about `seconds`.
    void run(float seconds) { frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    Node& node(const char* name = "n") { return scene.createNode(name); }
    Tweens& tweens() { return *scene.service<Tweens>(); }

    Scene scene;
};

}  // namespace engine::test
