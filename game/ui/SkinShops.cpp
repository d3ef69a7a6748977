/*
 * Gives the shared shop code its two variants. Each `Stock` picks the arrays of the current game,
 * Altrix or Marivo, and returns spans and a reference straight into the profile, so what the base
 * class writes on a purchase or a choice lands in `PlayerPrefsMgr` without copying back. Any other
 * game yields `nullopt`.
 */
#include "game/ui/SkinShops.h"

#include "game/core/EventName.h"
#include "game/core/GameRoot_Taye.h"
#include "game/core/PlayerPrefsMgr.h"

namespace game {

const ShopKind& BallSkinUIPanel::Kind() const {
    // Static, because the caller receives a reference that must outlive the call.
    static constexpr ShopKind kind{"BallSkinUIPanel", EventName::updateBall, EventName::value_CloseBall, true,
                                   "Sprites/Title_Skins"};
    return kind;
}

std::optional<ShopStock> BallSkinUIPanel::Stock() const {
    PlayerPrefsMgr& p = PlayerPrefsMgr::Instance();
    if (GameRoot_Taye::Is(GameName::Altrix))
        return ShopStock{p.PlayerBallSkin, p.PlayerBallSkin_Money, p.NowPlayerBallSkin};
    if (GameRoot_Taye::Is(GameName::Marivo))
        return ShopStock{p.PlayerBallSkin_Water, p.PlayerBallSkin_Money_Water, p.NowPlayerBallSkin_Water};
    return std::nullopt;
}

const ShopKind& SkyBoxSkinUIPanel::Kind() const {
    static constexpr ShopKind kind{"SkyBoxSkinUIPanel", EventName::updateSkyBox, EventName::value_CloseSky,
                                   false, "Sprites/Title_SkyBox"};
    return kind;
}

std::optional<ShopStock> SkyBoxSkinUIPanel::Stock() const {
    PlayerPrefsMgr& p = PlayerPrefsMgr::Instance();
    if (GameRoot_Taye::Is(GameName::Altrix))
        return ShopStock{p.GameSkyBox, p.GameSkyBox_Money, p.NowGameSkyBox};
    if (GameRoot_Taye::Is(GameName::Marivo))
        return ShopStock{p.GameSkyBox_Water, p.GameSkyBox_Money_Water, p.NowGameSkyBox_Water};
    return std::nullopt;
}

}  // namespace game
