#pragma once
// The game executable's automation runs: `--autoplay N` plays N levels from the current one and
// prints one line per level; `--validate-levels` plays every sky piece once and prints a table
// with a summary. Both drive the game only through the input path (AutoPlayer).
#include <ostream>
#include <vector>

#include "engine/app/runtime.h"
#include "game/bot/AutoPlayer.h"

namespace game::bot {

// One line of the per-level report: "Altrix level 12 win 41.3 s deaths 1 coins 17".
std::string formatResult(const LevelResult& result);

// Plays `levels` levels with the bot; returns the results in order. The game must be booted.
std::vector<LevelResult> runAutoplay(engine::Runtime& runtime, int levels, std::ostream& out);
// Plays the given level counters, one level each (the level-jump shortcut picks each).
std::vector<LevelResult> runLevels(engine::Runtime& runtime, const std::vector<int>& levels,
                                   std::ostream& out, double levelTimeout = 300);
// Plays every sky piece 1..150 once and prints the table and its summary; exit code 0 when all
// were won.
int validateLevels(engine::Runtime& runtime, std::ostream& out);

}  // namespace game::bot
