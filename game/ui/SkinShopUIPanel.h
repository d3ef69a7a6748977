#pragma once
// What the ball shop and the sky-box shop share on their template "ShopSkinUIPanel": browsing the
// current game's skins with wrap-around while the course behind previews the one on show, buying
// with coins (worn at once), wearing an owned one, the coin grant for a player short of coins,
// and the back button that returns the preview to the worn skin.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/scene/handles.h"
#include "game/ui/SkinShopLink.h"

namespace game {

// How the two shops differ.
struct ShopKind {
    const char* className;     // the interstitial switch's suffix and the coin grant's return target
    const char* previewEvent;  // the bus event that drives the course's preview
    const char* closeValue;    // its argument that ends the preview
    bool backClicks;           // whether the back button plays the click sound
    const char* titleSprite;
};

// A shop's skins in the current game: owned flags and the worn index live in the profile.
struct ShopStock {
    std::span<bool> owned;
    std::span<const int> prices;
    int& selected;
};

class SkinShopUIPanel : public SkinShopLink {
public:
    engine::NodeRef Money;
    engine::NodeRef Buy_But;     // its child 1 shows the price
    engine::NodeRef Select_But;  // its child 0 is the worn mark

    void onCreate() override;

    void Start_Root_();
    void Update_But(std::span<const bool> owned, int32_t index, int32_t selected);
    void Bnt_Left();
    void Bnt_Right();
    void _Select_But();
    void _Buy_But();
    void AddMoney();
    void Black();
    void UpdateInFo(int32_t index) override;

protected:
    virtual const ShopKind& Kind() const = 0;
    // The current game's skins; none for a game without them (Quendo).
    virtual std::optional<ShopStock> Stock() const = 0;
    // The index of the skin on show.
    virtual int32_t& OnShow() = 0;

private:
    void Browse(int32_t step);
    void ShowStock();
    void ShowMoney();
    void ShowPages(int32_t count, int32_t index);
};

}  // namespace game
