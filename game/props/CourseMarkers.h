#pragma once
// Invisible course markers that report the ball's progress and where it died as custom analytics
// events, only while adverts and reports are switched on. A progress marker "Cube1" … "Cube6"
// reports once per level piece; a death-zone marker "text1" … "text5" reports on every entry.
#include "engine/scene/component.h"

namespace game {

class TestEvent : public engine::Component {
public:
    bool Isbool = true;  // not yet reported

    void onTriggerEnter(const engine::Contact& contact) override;
};

class TextDie : public engine::Component {
public:
    void onTriggerEnter(const engine::Contact& contact) override;
};

}  // namespace game
