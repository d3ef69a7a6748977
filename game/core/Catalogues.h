/*
 * Holds what the loader reads from the catalogue as value types whose FromJson returns a filled
 * copy. A std::string member names one resource and a std::vector holds several, in authored
 * order. An empty string or list means that the record did not supply the field, so users must
 * allow for it.
 */
#pragma once
// The catalogue records: authored JSON under "GameObj/" whose fields name resources by path.
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

using CatalogueJson = nlohmann::ordered_json;

// UI templates, one per screen.
struct Game_UIPanel {
    std::string MainUIPanel, LoadingUIPanel, SetUIPanel, PauseUIPanel, OpenBoxUIPanel, UnlockUIPanel,
        GameUIPanel, GameOverUIPanel, AddCoinUIPanel, CoinTweenUIPanel, TurntableUIPanel, PatternUIPanel,
        ShopSkinUIPanel, TipsUIPanel, TipsMaxPassUIPanel, ADUIPanel;
    static Game_UIPanel FromJson(const CatalogueJson& j);
};

// Sound clips by clip name.
struct Game_AudioClip {
    // Filled from whatever keys the record has, unlike the fixed fields of the other records.
    std::map<std::string, std::string> clips;
    static Game_AudioClip FromJson(const CatalogueJson& j);
    const std::string* Find(const std::string& clipName) const;
};

struct Game_SpecialEffects {
    std::string Pipe_Collision, Ball_Effect, Win_Effect, Water_Effect;
    static Game_SpecialEffects FromJson(const CatalogueJson& j);
};

struct Game_BallSkin {
    std::vector<std::string> Ball_Skin, Ball_Skin_water;
    std::string Big_water, Small_water;
    static Game_BallSkin FromJson(const CatalogueJson& j);
};

struct Game_SkyBox {
    std::vector<std::string> SkyBox_Skin, SkyBox_Skin_Water;
    static Game_SkyBox FromJson(const CatalogueJson& j);
};

struct Game_Image {
    // These member names are also the JSON keys, spelling included: renaming Cion here would stop
    // the authored "Cion" from being found.
    std::string OpenBox, Cion, _Key, GetCion, GetKey, GetHp, YesAdvertising, NowAdvertising, YesGet, NoCion,
        Pattern, No_Advertising;
    std::vector<std::string> Ball_Image, Ball_Image_Water;
    static Game_Image FromJson(const CatalogueJson& j);
};

}  // namespace game
