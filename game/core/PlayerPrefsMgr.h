#pragma once
// The player profile: one in-memory record loaded from the stored settings on first use and
// written back whole by SaveGame_Data().
#include <array>
#include <memory>
#include <string>

namespace game {

class PlayerPrefsMgr {
public:
    static PlayerPrefsMgr& Instance();
    // Forgets the profile of the process so that the next access loads it again (new scene).
    static void Reset();

    void Init();
    void SaveGame_Data();

    // Marks a one-time milestone: stores it and sends its analytics event, once ever.
    void MarkMilestone(bool& flag, const char* key, const char* eventName);

    int Money = 0;
    int GameKey = 0;
    bool Isshake = true;
    bool Ismusic = true;
    bool Issound = true;
    int GamePass = 1;
    int MaxGamePass = 150;
    int GamePass_Water = 1;
    int MaxGamePass_Water = 15;
    int Hp = 5;
    int Hp_water = 5;
    std::array<bool, 4> PlayerBallSkin{true, false, false, false};
    std::array<int, 4> PlayerBallSkin_Money{0, 3000, 4500, 6000};
    std::array<bool, 3> GameSkyBox{true, false, false};
    std::array<int, 6> GameSkyBox_Money{0, 2500, 5000, 3500, 4500, 6000};
    int NowPlayerBallSkin = 0;
    int NowGameSkyBox = 0;
    std::array<bool, 4> PlayerBallSkin_Water{true, false, false, false};
    std::array<int, 4> PlayerBallSkin_Money_Water{0, 2500, 3500, 5500};
    std::array<bool, 3> GameSkyBox_Water{true, false, false};
    std::array<int, 6> GameSkyBox_Money_Water{0, 3500, 4500, 6000, 4500, 6000};
    int NowPlayerBallSkin_Water = 0;
    int NowGameSkyBox_Water = 0;
    bool IS_Tishi = true;
    bool IS_TishiMax = true;

    bool enterGame = false;
    bool enterPass_1 = false;
    bool enterPass_2 = false;
    bool enterPass_1_100m = false;
    bool enterPass_1_200m = false;
    bool enterPass_1_300m = false;
    bool enterPass_2_100m = false;
    bool enterPass_2_200m = false;
    bool enterPass_2_300m = false;
    bool endPass_1 = false;
    bool endPass_2 = false;

private:
    static inline std::unique_ptr<PlayerPrefsMgr> instance_;
};

}  // namespace game
