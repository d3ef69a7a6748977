#pragma once
// The animated ball skins. `Ball_01`, `Ball_02` and `Ball_03` follow the player ball through the
// event "Ball_Anim": "Open_Ball_Anim" once the ball has flown for a moment, "Close_Ball_Anim" on
// landing (and at the finish and at a death), and on every physics step "Open_Ball_Fire" while the
// ball is fast, nothing while it is slow. Every live copy reacts, so the checkpoint markers made
// from a skin open and burn with the player's ball. Shells open and close by 0.1-second moves
// along their local x; the flames are shown and hidden. `Ball_Water_3` only turns its wheels.
#include <array>

#include "engine/scene/component.h"
#include "engine/scene/handles.h"
#include "engine/scene/value.h"

namespace game {

// Base of the skins that listen to "Ball_Anim" from creation to destruction.
class BallAnimListener : public engine::Component {
public:
    void onCreate() override;
    void onDestroy() override;
    virtual void Ball_Anim(const std::string& event_name, const engine::Value& udata) = 0;

protected:
    // Finds the skin's nodes; called before subscribing.
    virtual void findParts() = 0;
};

// Two shell halves that split open and a thrust flame.
class Ball_01 : public BallAnimListener {
public:
    engine::NodeRef Ball_Left, Ball_Right, tail_gas;

    void Ball_Anim(const std::string& event_name, const engine::Value& udata) override;

private:
    void findParts() override;
};

// Three shell pieces a side that fan out, each side with a flame on its outer piece.
class Ball_02 : public BallAnimListener {
public:
    std::array<engine::NodeRef, 3> Ball_Left, Ball_Right;

    void Ball_Anim(const std::string& event_name, const engine::Value& udata) override;

private:
    void findParts() override;
    void showFlames(bool on);
};

// A thrust flame alone.
class Ball_03 : public BallAnimListener {
public:
    engine::NodeRef tail_gas;

    void Ball_Anim(const std::string& event_name, const engine::Value& udata) override;

private:
    void findParts() override;
};

// A water ball whose two wheels turn for ever.
class Ball_Water_3 : public engine::Component {
public:
    engine::NodeRef lun1, lun2;

    void onCreate() override;
};

}  // namespace game
