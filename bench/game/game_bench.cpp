// The whole game, headless, as a player meets it: the time from start to the main screen (the
// loading bar's two seconds of game time are simulated, not waited for), then the bot playing
// sky levels while every frame's simulation work is timed, and the resident memory at the end.
// Prints its figures; the budgets are in the last column.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/runtime.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "game/boot/GameBoot.h"
#include "game/bot/AutoPlay.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The largest resident set of this process so far, in megabytes.
double peakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Input is read once a frame, so the time between two reads is one whole frame's work.
class FrameTimer : public engine::InputSource {
public:
    void feed(engine::Input&, const engine::Scene&) override {
        const Clock::time_point now = Clock::now();
        if (started_) frames.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
        started_ = true;
        last_ = now;
    }
    std::vector<double> frames;

private:
    bool started_ = false;
    Clock::time_point last_;
};

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    // The levels to play: the opening, a middle and a late piece unless told otherwise.
    std::vector<int> levels;
    for (int i = 1; i < argc; ++i) levels.push_back(std::stoi(argv[i]));
    if (levels.empty()) levels = {10, 60, 120};

    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("altrix-bench-game-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    engine::RunOptions options;
    options.headless = true;
    options.platform = "editor";
    options.dataDir = data.string();
    options.dt = 1.0 / 60;
    // The bot plays chosen pieces without the one-time prompts and the key chest in between.
    options.sets = {"IS_Tishi=0", "GameKey=-1000"};
    engine::log::setConsole(false);

    const Clock::time_point start = Clock::now();
    std::string error;
    auto runtime = engine::Runtime::create(options, error);
    if (!runtime || !game::bootGame(*runtime, ALTRIX_ASSET_ROOT, ALTRIX_GENERATED_ASSET_ROOT)) {
        std::cerr << "bench_game: the game cannot start: " << error << '\n';
        return 1;
    }
    const double booted = millisecondsSince(start);
    runtime->run([&runtime] { return runtime->scene().find("MainUIPanel(Clone)") != nullptr; });
    const double mainScreen = millisecondsSince(start);

    auto timer = std::make_shared<FrameTimer>();
    runtime->scene().service<engine::Input>()->addSource(timer);
    std::ostringstream lines;
    const auto results = game::bot::runLevels(*runtime, levels, lines);
    const std::vector<double>& frames = timer->frames;
    std::cout << lines.str();
    std::filesystem::remove_all(data);

    const double frameMax = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
    std::printf("%-44s %10s %10s\n", "figure", "measured", "budget");
    std::printf("%-44s %8.1f ms %10s\n", "start-up (runtime, SDK, start scene)", booted, "");
    std::printf("%-44s %8.1f ms %10s\n", "start to the main screen", mainScreen, "300 ms");
    std::printf("%-44s %10zu %10s\n", "frames played", frames.size(), "");
    std::printf("%-44s %8.3f ms %10s\n", "frame simulation, median", percentile(frames, 0.5), "0.3 ms");
    std::printf("%-44s %8.3f ms %10s\n", "frame simulation, 99th percentile", percentile(frames, 0.99),
                "1 ms");
    std::printf("%-44s %8.3f ms %10s\n", "slowest frame (includes the wins' changes)", frameMax, "4 ms");
    std::printf("%-44s %7.1f MB %10s\n", "peak resident memory", peakResidentMegabytes(), "200 MB");
    return results.size() == levels.size() ? 0 : 1;
}
