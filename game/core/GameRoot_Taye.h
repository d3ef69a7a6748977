#pragma once
// Which course game runs, its live game root and the tuning values read at start-up.
#include <optional>
#include <string>

#include "engine/scene/handles.h"

namespace game {

namespace GameName {
inline constexpr const char* Altrix = "Altrix";  // sky course
inline constexpr const char* Marivo = "Marivo";  // water course
inline constexpr const char* Quendo = "Quendo";  // main screen only
}  // namespace GameName

struct GameRoot_Taye {
    static inline engine::NodeRef GameRoot;
    static inline std::optional<std::string> NowGameName;
    static inline int Unlocklevel = 0;
    static inline int StartLevel = 0;
    // The game root or the main screen could not be built (broken authored data): nothing can be
    // played, and the run ends instead of showing an empty screen for ever.
    static inline bool StartFailed = false;

    static bool Is(const char* name) { return NowGameName && *NowGameName == name; }
};

}  // namespace game
