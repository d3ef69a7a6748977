/*
 * Turns authored JSON records into plain structs of resource paths. Each FromJson starts from a
 * default struct and fills it through two read overloads, one for a single path and one for a
 * list, so a missing or mistyped field stays empty and does not stop the rest. Game_AudioClip is
 * the exception: it copies the record's own keys into a map, which Find then searches.
 */
#include "game/core/Catalogues.h"

#include "engine/base/log.h"

namespace game {
namespace {

// Reads one field; a field of the wrong type is logged and left empty.
void read(const CatalogueJson& j, const char* key, std::string& out) {
    // The json library's const operator[] needs the key to exist, so absence is tested first; an
    // absent field is left empty without a log line.
    if (!j.contains(key)) return;
    if (j[key].is_string())
        out = j[key].get<std::string>();
    else
        engine::log::error(std::string("catalogue field ") + key + " is not a resource path");
}

void read(const CatalogueJson& j, const char* key, std::vector<std::string>& out) {
    if (!j.contains(key)) return;
    if (!j[key].is_array()) {
        engine::log::error(std::string("catalogue field ") + key + " is not a list of resource paths");
        return;
    }
    // Entries that are not strings are dropped silently and later ones move up: ["a", 5, "b"]
    // gives "a" at 0 and "b" at 1.
    for (const auto& e : j[key])
        if (e.is_string()) out.push_back(e.get<std::string>());
}

}  // namespace

// The field name serves as both member and JSON key, and the member's type picks the read
// overload. It relies on locals named j and c.
#define ALTRIX_READ(field) read(j, #field, c.field)

Game_UIPanel Game_UIPanel::FromJson(const CatalogueJson& j) {
    Game_UIPanel c;
    ALTRIX_READ(MainUIPanel), ALTRIX_READ(LoadingUIPanel), ALTRIX_READ(SetUIPanel), ALTRIX_READ(PauseUIPanel);
    ALTRIX_READ(OpenBoxUIPanel), ALTRIX_READ(UnlockUIPanel), ALTRIX_READ(GameUIPanel),
        ALTRIX_READ(GameOverUIPanel);
    ALTRIX_READ(AddCoinUIPanel), ALTRIX_READ(CoinTweenUIPanel), ALTRIX_READ(TurntableUIPanel);
    ALTRIX_READ(PatternUIPanel), ALTRIX_READ(ShopSkinUIPanel), ALTRIX_READ(TipsUIPanel);
    ALTRIX_READ(TipsMaxPassUIPanel), ALTRIX_READ(ADUIPanel);
    return c;
}

Game_AudioClip Game_AudioClip::FromJson(const CatalogueJson& j) {
    Game_AudioClip c;
    // The keys come from the data, so a new clip needs no change here.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.value().is_string()) c.clips[it.key()] = it.value().get<std::string>();
    return c;
}

// The pointer refers into the map, so it must not outlive this record or its entry; null means the
// name is unknown.
const std::string* Game_AudioClip::Find(const std::string& clipName) const {
    auto it = clips.find(clipName);
    return it == clips.end() ? nullptr : &it->second;
}

Game_SpecialEffects Game_SpecialEffects::FromJson(const CatalogueJson& j) {
    Game_SpecialEffects c;
    ALTRIX_READ(Pipe_Collision), ALTRIX_READ(Ball_Effect), ALTRIX_READ(Win_Effect), ALTRIX_READ(Water_Effect);
    return c;
}

Game_BallSkin Game_BallSkin::FromJson(const CatalogueJson& j) {
    Game_BallSkin c;
    ALTRIX_READ(Ball_Skin), ALTRIX_READ(Ball_Skin_water), ALTRIX_READ(Big_water), ALTRIX_READ(Small_water);
    return c;
}

Game_SkyBox Game_SkyBox::FromJson(const CatalogueJson& j) {
    Game_SkyBox c;
    ALTRIX_READ(SkyBox_Skin), ALTRIX_READ(SkyBox_Skin_Water);
    return c;
}

Game_Image Game_Image::FromJson(const CatalogueJson& j) {
    Game_Image c;
    ALTRIX_READ(OpenBox), ALTRIX_READ(Cion), ALTRIX_READ(_Key), ALTRIX_READ(GetCion), ALTRIX_READ(GetKey);
    ALTRIX_READ(GetHp), ALTRIX_READ(YesAdvertising), ALTRIX_READ(NowAdvertising), ALTRIX_READ(YesGet);
    ALTRIX_READ(NoCion), ALTRIX_READ(Pattern), ALTRIX_READ(No_Advertising), ALTRIX_READ(Ball_Image);
    ALTRIX_READ(Ball_Image_Water);
    return c;
}

#undef ALTRIX_READ

}  // namespace game
