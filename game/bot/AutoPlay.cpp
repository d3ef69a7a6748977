/*
 * Turns each kind of automation run into an AutoPlan and passes it to play, which adds the bot as
 * an input source and runs the runtime until the bot is finished. The bot collects the results as
 * it goes, and they are read once the run returns. Level counts, jumps and timeouts are carried
 * out by the bot, not here.
 */
#include "game/bot/AutoPlay.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>

#include "engine/input/input.h"
#include "game/core/PlayerPrefsMgr.h"

namespace game::bot {
namespace {

std::vector<LevelResult> play(engine::Runtime& runtime, AutoPlan plan, std::ostream& out, bool lines) {
    auto bot =
        std::make_shared<AutoPlayer>(runtime.scene(), std::move(plan), [&out, lines](const LevelResult& r) {
            // The flush in endl makes each level's line show at once during a long run.
            if (lines) out << formatResult(r) << std::endl;
        });
    auto* input = runtime.scene().service<engine::Input>();
    // The empty list makes validateLevels return 1 as long as the course has any pieces.
    if (!input) {
        out << "autoplay: the run has no input system\n";
        return {};
    }
    input->addSource(bot);
    runtime.run([&bot] { return bot->finished(); });
    return bot->results();
}

}  // namespace

// Text beyond 159 characters is cut off, as snprintf keeps the last byte of the buffer for the
// terminator.
std::string formatResult(const LevelResult& r) {
    char line[160];
    std::snprintf(line, sizeof line, "%s level %d %s %.1f s deaths %d coins %d keys %d", r.course.c_str(),
                  r.level, r.result.c_str(), r.seconds, r.deaths, r.coins, r.keys);
    return line;
}

std::vector<LevelResult> runAutoplay(engine::Runtime& runtime, int levels, std::ostream& out,
                                     std::optional<Course> course) {
    AutoPlan plan;
    plan.levels = levels;
    plan.course = course;
    return play(runtime, plan, out, true);
}

// The bot takes its level count from the list's length and plays the entries in order, so a level
// listed twice is played twice.
std::vector<LevelResult> runLevels(engine::Runtime& runtime, const std::vector<int>& levels,
                                   std::ostream& out, double levelTimeout, Course course) {
    AutoPlan plan;
    plan.jumpTo = levels;
    plan.levelTimeout = levelTimeout;
    plan.course = course;
    return play(runtime, plan, out, true);
}

int validateLevels(engine::Runtime& runtime, std::ostream& out, Course course) {
    const PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    std::vector<int> all(
        static_cast<std::size_t>(course == Course::Water ? profile.MaxGamePass_Water : profile.MaxGamePass));
    std::iota(all.begin(), all.end(), 1);
    AutoPlan plan;
    plan.jumpTo = all;
    plan.course = course;
    // Per-level lines are off, so the table below is printed in one block after the whole run.
    const std::vector<LevelResult> results = play(runtime, plan, out, false);

    char line[160];
    out << "piece  result   seconds  deaths  coins  keys\n";
    int won = 0, deaths = 0, coins = 0, keys = 0;
    double seconds = 0, slowest = 0;
    int worstDeaths = 0;
    for (const LevelResult& r : results) {
        std::snprintf(line, sizeof line, "%5d  %-7s  %7.1f  %6d  %5d  %4d\n", r.level, r.result.c_str(),
                      r.seconds, r.deaths, r.coins, r.keys);
        out << line;
        won += r.result == "win";
        deaths += r.deaths;
        coins += r.coins;
        keys += r.keys;
        seconds += r.seconds;
        slowest = std::max(slowest, r.seconds);
        worstDeaths = std::max(worstDeaths, r.deaths);
    }
    std::snprintf(
        line, sizeof line,
        "summary: %d of %zu pieces won; %.0f game seconds in all (slowest %.1f); %d deaths (most %d on one "
        "piece); %d coins; %d keys\n",
        won, results.size(), seconds, slowest, deaths, worstDeaths, coins, keys);
    out << line;
    // Wins are measured against the pieces planned, not those played: if a run of 15 stops after
    // 14 wins, the summary reads 14 of 14 but the exit code is 1.
    return won == static_cast<int>(all.size()) && results.size() == all.size() ? 0 : 1;
}

}  // namespace game::bot
