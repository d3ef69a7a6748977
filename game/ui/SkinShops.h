#pragma once
// The two skin shops on the template "ShopSkinUIPanel": ball skins and sky boxes of the current
// course game, each with its own ownership, prices and worn skin.
#include <cstdint>

#include "game/ui/SkinShopUIPanel.h"

namespace game {

class BallSkinUIPanel : public SkinShopUIPanel {
public:
    int32_t Ball_Int = 0;

protected:
    const ShopKind& Kind() const override;
    std::optional<ShopStock> Stock() const override;
    int32_t& OnShow() override { return Ball_Int; }
};

class SkyBoxSkinUIPanel : public SkinShopUIPanel {
public:
    int32_t BoxSky_Int = 0;

protected:
    const ShopKind& Kind() const override;
    std::optional<ShopStock> Stock() const override;
    int32_t& OnShow() override { return BoxSky_Int; }
};

}  // namespace game
