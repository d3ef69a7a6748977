#pragma once
// The cross-promotion icon: a small advert for another of the maker's mini-games that wobbles in
// bursts of six swings with a five-second rest, can be closed, and opens the game when pressed.
#include <cstdint>
#include <string>

#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/handles.h"

namespace engine::ui {
class Text;
}

class RecommentIcon : public engine::Component {
public:
    std::string gameId;
    std::string gameTitle;
    // The icon body that wobbles and can be closed.
    engine::NodeRef backGround;
    // The node carrying the title text.
    engine::NodeRef txtTitle;
    // Only the third component is used: the current tilt in degrees.
    engine::Vec3 dir{0, 0, 0};
    float ra_speed = 2;
    // 1: tilting up, otherwise down.
    std::int32_t dirZ = 0;
    std::int32_t maxRotate = 3;
    // Completed swings in the current burst.
    std::int32_t count = 0;
    bool isRotate = true;

    void onCreate() override;
    void onEnable() override;
    void onUpdate() override;
    void OnBtnClickListener();

private:
    void setTilt(float angle);
};
