#pragma once
// Components that request adverts while their node is enabled, at a location set in the template.
#include <cstdint>

#include "engine/scene/component.h"

// A banner while enabled; disabling hides it.
class bannerad : public engine::Component {
public:
    std::int32_t pos = 0;

    void onEnable() override;
    void onDisable() override;
};

// An interstitial each time it is enabled.
class insterad : public engine::Component {
public:
    std::int32_t pos = 0;

    void onEnable() override;
};
