#pragma once
// The loaders: LoadMgr holds the catalogues, loaded in order by its routine ResLoad; LoadABMgr
// loads records from "GameObj/".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/routine.h"
#include "engine/scene/json_asset.h"
#include "engine/scene/template.h"
#include "game/core/Catalogues.h"
#include "game/core/Singleton.h"

namespace game {

class LoadABMgr : public ComponentSingleton<LoadABMgr> {
public:
    static constexpr const char* ClassName = "LoadABMgr";
    bool IsLoadingOver = false;

    void onCreate() override;

    // The record "GameObj/<AssetName>" as a T; nothing when absent or malformed.
    template <class T>
    std::optional<T> Load(const std::string& AssetName) {
        auto asset = node().scene().resources().load<engine::JsonAsset>("GameObj/" + AssetName);
        if (!asset) return std::nullopt;
        return T::FromJson(asset->json);
    }
};

class LoadMgr : public ComponentSingleton<LoadMgr> {
public:
    static constexpr const char* ClassName = "LoadMgr";

    bool IsLoadOver = false;
    Game_UIPanel game_UIPanel;
    Game_AudioClip game_AudioCilp;
    Game_SpecialEffects game_SpecialEffects;
    Game_BallSkin game_BallSkin;
    Game_SkyBox game_SkyBox;
    Game_Image game_Image;

    void onCreate() override;

    // Sky piece number Level_int + 1 ("GameLevels/Sky_Levels/Level<n>"); null when absent.
    std::shared_ptr<engine::Template> Load_Level(int Level_int);
    // Reads that piece and parses it on a worker thread, so that loading it later (on a win, when
    // the frame is already full) only builds it.
    void Prefetch_Level(int Level_int);
    std::shared_ptr<engine::Template> Load_Level_Water(int Level_int);

private:
    engine::Routine ResLoad();

    // The screens that open in every level (main screen, HUD, toasts, result screen, coin
    // flight), read one a frame after the catalogues with their images, which decode meanwhile,
    // and kept for the process: the first one opens without waiting for its images, and all of
    // them open again each level without reading and decoding anything anew.
    std::vector<std::shared_ptr<engine::Template>> levelScreens_;
};

// An empty marker component of the UI root.
class UIPanelMgr : public engine::Component {};

// A scene singleton with no behaviour: its creation hook does nothing.
class GameLanch : public ComponentSingleton<GameLanch> {
public:
    static constexpr const char* ClassName = "GameLanch";
    void onCreate() override {}
};

}  // namespace game
