#pragma once
// Typed access to the engine's stored settings; booleans are stored as 0 and 1.
#include <string>

namespace game {

struct PlayerPrefs_Stor {
    static int GetInt(const std::string& valueName, int Int_);
    static void SetInt(const std::string& valueName, int Int_);
    static bool GetBool(const std::string& valueName, bool bol);
    static void SetBool(const std::string& valueName, bool b);
    // Commits and has the store fold its log into its file: the main screen does so whenever it
    // opens (at every level end), so a lost log costs at most the level being played.
    static void Checkpoint();
};

}  // namespace game
