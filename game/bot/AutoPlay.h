#pragma once
// The game executable's automation runs: `--autoplay N` plays N levels from the current one and
// prints one line per level; `--validate-levels` plays every piece of a course once (the sky
// course's 150 or the water course's 15) and prints a table with a summary. Both drive the game only through
// the input path (AutoPlayer).
#include <optional>
#include <ostream>
#include <vector>

#include "engine/app/runtime.h"
#include "game/bot/AutoPlayer.h"

namespace game::bot {

// One line of the per-level report: "Altrix level 12 win 41.3 s deaths 1 coins 17".
std::string formatResult(const LevelResult& result);

// Plays `levels` levels with the bot, on `course` when given (else the one that runs); returns
// the results in order. The game must be booted.
std::vector<LevelResult> runAutoplay(engine::Runtime& runtime, int levels, std::ostream& out,
                                     std::optional<Course> course = std::nullopt);
// Plays the given level counters of a course, one level each (the level-jump shortcut picks each).
std::vector<LevelResult> runLevels(engine::Runtime& runtime, const std::vector<int>& levels,
                                   std::ostream& out, double levelTimeout = 300, Course course = Course::Sky);
// Plays every piece of the course once (sky 1..150, water 1..15) and prints the table and its
// summary; exit code 0 when all were won.
int validateLevels(engine::Runtime& runtime, std::ostream& out, Course course = Course::Sky);

}  // namespace game::bot
