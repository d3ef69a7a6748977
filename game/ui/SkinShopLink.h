#pragma once
// The two skin shops (ball skins, sky boxes) share the template "ShopSkinUIPanel". A screen that
// reopens a shop shows it at the skin that was on show through this base.
#include <cstdint>

#include "game/ui/UIPanelBase.h"

namespace game {

class SkinShopLink : public UIPanelBase {
public:
    virtual void UpdateInFo(int32_t index) = 0;
};

}  // namespace game
