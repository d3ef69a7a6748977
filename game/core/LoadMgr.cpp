/*
 * Loads the catalogues when LoadMgr is created and serves level templates on request. ResLoad
 * fills the records through LoadABMgr, raises IsLoadOver, then keeps the common screens in memory,
 * pausing a frame between them. LoadingUIPanel polls the flags of both loaders before it starts
 * the game.
 */
#include "game/core/LoadMgr.h"

#include "engine/anim/routines.h"

namespace game {

void LoadABMgr::onCreate() {
    ComponentSingleton::onCreate();
    IsLoadingOver = true;
}

void LoadMgr::onCreate() {
    ComponentSingleton::onCreate();
    // Cleared before the routine starts, because the routine is what sets it.
    IsLoadOver = false;
    engine::startRoutine(*this, ResLoad());
}

engine::Routine LoadMgr::ResLoad() {
    LoadABMgr& loader = LoadABMgr::Instance();
    // A missing record leaves its field empty; loading still counts as over.
    game_UIPanel = loader.Load<Game_UIPanel>("Game_UIPanel").value_or(Game_UIPanel{});
    game_AudioCilp = loader.Load<Game_AudioClip>("Game_AudioClip").value_or(Game_AudioClip{});
    game_SpecialEffects =
        loader.Load<Game_SpecialEffects>("Game_SpecialEffects").value_or(Game_SpecialEffects{});
    game_BallSkin = loader.Load<Game_BallSkin>("Game_BallSkin").value_or(Game_BallSkin{});
    game_SkyBox = loader.Load<Game_SkyBox>("Game_SkyBox").value_or(Game_SkyBox{});
    game_Image = loader.Load<Game_Image>("Game_Image").value_or(Game_Image{});
    // Raised once the catalogues are filled and before the screens are read, so the game can start
    // while the preloading goes on.
    IsLoadOver = true;
    co_await engine::NextFrame();
    for (const std::string* screen :
         {&game_UIPanel.MainUIPanel, &game_UIPanel.GameUIPanel, &game_UIPanel.TipsUIPanel,
          &game_UIPanel.GameOverUIPanel, &game_UIPanel.CoinTweenUIPanel}) {
        // An empty path means the catalogue did not supply this screen.
        if (screen->empty()) continue;
        if (auto kept = node().scene().resources().load<engine::Template>(*screen)) {
            kept->preload(node().scene());
            levelScreens_.push_back(std::move(kept));
        }
        co_await engine::NextFrame();
    }
}

namespace {

// Levels count from 0 in code and from 1 in file names: 0 gives ".../Level1". Load_Level and
// Prefetch_Level share this path so that both name the same resource.
std::string skyLevelPath(int Level_int) {
    return "GameLevels/Sky_Levels/Level" + std::to_string(Level_int + 1);
}

}  // namespace

std::shared_ptr<engine::Template> LoadMgr::Load_Level(int Level_int) {
    return node().scene().resources().load<engine::Template>(skyLevelPath(Level_int));
}

void LoadMgr::Prefetch_Level(int Level_int) {
    node().scene().resources().prefetchJson(skyLevelPath(Level_int));
}

std::shared_ptr<engine::Template> LoadMgr::Load_Level_Water(int Level_int) {
    return node().scene().resources().load<engine::Template>("GameLevels/Water_Levels/Water_Level" +
                                                             std::to_string(Level_int + 1));
}

}  // namespace game
