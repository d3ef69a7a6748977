/*
 * Moves the player profile between memory and PlayerPrefs_Stor. Instance creates the record on
 * first use and Init fills it, forcing levels, lives and selected indexes into range. Changes to
 * the public fields stay in memory until SaveGame_Data writes them, while milestones are stored at
 * once by MarkMilestone. The key strings in Init and in the writers must match, or a value falls
 * back to its default on the next load.
 */
#include "game/core/PlayerPrefsMgr.h"

#include <algorithm>

#include "game/core/Counts.h"

#include "game/core/Analytics.h"
#include "game/core/GameRoot_Taye.h"
#include "game/core/PlayerPrefs_Stor.h"

namespace game {
namespace {

// Item i is stored under the prefix plus its index, such as "GameSkyBox2". With nothing stored,
// only item 0 is owned.
template <size_t N>
void readOwned(std::array<bool, N>& owned, const std::string& prefix) {
    for (size_t i = 0; i < N; ++i) owned[i] = PlayerPrefs_Stor::GetBool(prefix + std::to_string(i), i == 0);
}

template <size_t N>
void writeOwned(const std::array<bool, N>& owned, const std::string& prefix) {
    for (size_t i = 0; i < N; ++i) PlayerPrefs_Stor::SetBool(prefix + std::to_string(i), owned[i]);
}

}  // namespace

PlayerPrefsMgr& PlayerPrefsMgr::Instance() {
    if (!instance_) {
        instance_ = std::make_unique<PlayerPrefsMgr>();
        instance_->Init();
    }
    return *instance_;
}

// Changes not yet saved are lost, and references obtained from Instance before this call become
// invalid.
void PlayerPrefsMgr::Reset() {
    instance_.reset();
}

void PlayerPrefsMgr::Init() {
    using S = PlayerPrefs_Stor;
    IS_Tishi = S::GetBool("IS_Tishi", true);
    IS_TishiMax = S::GetBool("IS_TishiMax", true);
    // The two maximums are set here and not read from the store, so a stored value cannot alter
    // them.
    MaxGamePass = 150;
    MaxGamePass_Water = 15;
    Isshake = S::GetBool("Isshake", true);
    Ismusic = S::GetBool("Ismusic", true);
    Issound = S::GetBool("Issound", true);
    Money = S::GetInt("Money", 0);
    GameKey = S::GetInt("GameKey", 0);
    // Without a stored level the configured StartLevel applies, so LoadingUIPanel must set it
    // before the profile is first used. LevelNumber raises a 0 to 1.
    GamePass = LevelNumber(S::GetInt("GamePass", GameRoot_Taye::StartLevel));
    // Lives stay within 0 to 5: a stored 9 becomes 5 and a stored -2 becomes 0.
    Hp = std::clamp(S::GetInt("Hp", 5), 0, 5);
    // Keeps the index inside the ownership array: with four skins, a stored 7 becomes 3.
    NowPlayerBallSkin =
        std::clamp(S::GetInt("NowPlayerBallSkin", 0), 0, static_cast<int>(PlayerBallSkin.size()) - 1);
    NowGameSkyBox = std::clamp(S::GetInt("NowGameSkyBox", 0), 0, static_cast<int>(GameSkyBox.size()) - 1);
    readOwned(PlayerBallSkin, "PlayerBallSkin");
    readOwned(GameSkyBox, "GameSkyBox");
    readOwned(PlayerBallSkin_Water, "PlayerBallSkin_Water");
    readOwned(GameSkyBox_Water, "GameSkyBox_Water");
    Hp_water = std::clamp(S::GetInt("Hp_water", 5), 0, 5);
    GamePass_Water = LevelNumber(S::GetInt("GamePass_Water", 1));
    NowPlayerBallSkin_Water = std::clamp(S::GetInt("NowPlayerBallSkin_Water", 0), 0,
                                         static_cast<int>(PlayerBallSkin_Water.size()) - 1);
    NowGameSkyBox_Water =
        std::clamp(S::GetInt("NowGameSkyBox_Water", 0), 0, static_cast<int>(GameSkyBox_Water.size()) - 1);
    // One-time milestone flags, false until MarkMilestone stores them.
    enterGame = S::GetBool("enterGame", false);
    enterPass_1 = S::GetBool("enterPass_1", false);
    enterPass_2 = S::GetBool("enterPass_2", false);
    enterPass_1_100m = S::GetBool("enterPass_1_100m", false);
    enterPass_1_200m = S::GetBool("enterPass_1_200m", false);
    enterPass_1_300m = S::GetBool("enterPass_1_300m", false);
    enterPass_2_100m = S::GetBool("enterPass_2_100m", false);
    enterPass_2_200m = S::GetBool("enterPass_2_200m", false);
    enterPass_2_300m = S::GetBool("enterPass_2_300m", false);
    endPass_1 = S::GetBool("endPass_1", false);
    endPass_2 = S::GetBool("endPass_2", false);
}

// Leaves out the milestone flags, which MarkMilestone stores itself, and the fixed maximums and
// prices.
void PlayerPrefsMgr::SaveGame_Data() {
    using S = PlayerPrefs_Stor;
    S::SetBool("IS_Tishi", IS_Tishi);
    S::SetBool("IS_TishiMax", IS_TishiMax);
    S::SetInt("Hp", Hp);
    S::SetInt("Hp_water", Hp_water);
    S::SetInt("Money", Money);
    S::SetInt("GameKey", GameKey);
    S::SetInt("GamePass", GamePass);
    S::SetInt("NowPlayerBallSkin", NowPlayerBallSkin);
    S::SetInt("NowGameSkyBox", NowGameSkyBox);
    S::SetBool("Isshake", Isshake);
    S::SetBool("Ismusic", Ismusic);
    S::SetBool("Issound", Issound);
    writeOwned(PlayerBallSkin, "PlayerBallSkin");
    writeOwned(GameSkyBox, "GameSkyBox");
    writeOwned(PlayerBallSkin_Water, "PlayerBallSkin_Water");
    writeOwned(GameSkyBox_Water, "GameSkyBox_Water");
    S::SetInt("GamePass_Water", GamePass_Water);
    S::SetInt("NowPlayerBallSkin_Water", NowPlayerBallSkin_Water);
    S::SetInt("NowGameSkyBox_Water", NowGameSkyBox_Water);
}

// The flag stops repeats within this run and the stored key stops them in later ones, so the key
// must be the one Init reads into that same flag.
void PlayerPrefsMgr::MarkMilestone(bool& flag, const char* key, const char* eventName) {
    if (flag) return;
    flag = true;
    PlayerPrefs_Stor::SetBool(key, true);
    Analytics::EventWithName(eventName);
}

}  // namespace game
