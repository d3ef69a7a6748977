// The whole game, headless, as a player meets it: the time from start to the main screen (the
// loading bar's two seconds of game time are simulated, not waited for), then the bot playing
// sky levels in a row while every frame's simulation work is timed, and the resident memory at
// the end.
// Prints its figures; the budgets are in the last column. Wall times include waits for a core on
// a loaded machine, the CPU times do not.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/runtime.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/input/input.h"
#include "game/boot/GameBoot.h"
#include "game/bot/AutoPlay.h"
#include "game/core/EventMgr.h"
#include "game/core/EventName.h"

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

// CPU time of the calling thread: on a shared machine a frame's wall time also counts the time
// the thread waited for a core, which is not the frame's work.
double threadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Input is read once a frame, so the time between two reads is one whole frame's work. Frames
// in which a level was won (the piece change) are kept apart as well. The trace records written
// during the frame of most work say what happened in it.
class FrameTimer : public engine::InputSource {
public:
    void feed(engine::Input&, const engine::Scene& scene) override {
        const Clock::time_point now = Clock::now();
        const double cpuNow = threadMilliseconds();
        if (started_) {
            frames.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
            cpuFrames.push_back(cpuNow - cpuLast_);
            if (wonInFrame_) winFrames.push_back(frames.back());
            keepIfHeavy(cpuFrames.back(), scene.time().frameCount);
        }
        started_ = true;
        wonInFrame_ = false;
        records_.clear();
        last_ = now;
        cpuLast_ = cpuNow;
    }
    void gameWin(const std::string&, const engine::Value&) { wonInFrame_ = true; }
    void traced(std::string_view line) { records_.emplace_back(line.substr(0, 160)); }

    std::vector<double> frames;
    std::vector<double> cpuFrames;
    std::vector<double> winFrames;
    // The frames of most CPU time, most first, with the trace records written in them.
    struct Heavy {
        double cpu = 0;
        std::int64_t frame = 0;
        std::vector<std::string> records;
    };
    static constexpr std::size_t kHeaviestKept = 3;
    std::vector<Heavy> heaviest;

private:
    void keepIfHeavy(double cpu, std::int64_t frame) {
        if (heaviest.size() == kHeaviestKept && cpu <= heaviest.back().cpu) return;
        const auto at =
            std::find_if(heaviest.begin(), heaviest.end(), [cpu](const Heavy& h) { return cpu > h.cpu; });
        heaviest.insert(at, Heavy{cpu, frame, std::move(records_)});
        if (heaviest.size() > kHeaviestKept) heaviest.pop_back();
    }

    bool started_ = false;
    bool wonInFrame_ = false;
    Clock::time_point last_;
    double cpuLast_ = 0;
    std::vector<std::string> records_;
};

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    // Levels played in a row from a middle piece unless told otherwise: "bench_game FIRST COUNT".
    const int first = argc > 1 ? std::stoi(argv[1]) : 60;
    const int count = argc > 2 ? std::stoi(argv[2]) : 4;

    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("altrix-bench-game-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    engine::RunOptions options;
    options.headless = true;
    options.platform = "editor";
    options.dataDir = data.string();
    options.dt = 1.0 / 60;
    // Without the one-time prompts and the key chest in between.
    // Consent stored: the measured start goes straight to the main screen.
    options.sets = {"st_key_privacy_panel=1", "GamePass=" + std::to_string(first), "IS_Tishi=0",
                    "GameKey=-1000"};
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
    game::EventMgr::Instance().AddListener(game::EventName::gameWin,
                                           game::event_handler(timer.get(), &FrameTimer::gameWin));
    engine::trace::setObserver([&timer](const engine::trace::Stamp&, std::string_view,
                                        std::string_view line) { timer->traced(line); });
    std::ostringstream lines;
    const auto results = game::bot::runAutoplay(*runtime, count, lines);
    engine::trace::setObserver({});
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
    const std::vector<double>& wins = timer->winFrames;
    const double winMax = wins.empty() ? 0 : *std::max_element(wins.begin(), wins.end());
    std::printf("%-44s %8.3f ms %10s\n", "slowest frame", frameMax, "");
    std::printf("%-44s %8.3f ms %10s\n", "slowest win frame (the piece change)", winMax, "4 ms");
    std::printf("%-44s %7.1f MB %10s\n", "peak resident memory", peakResidentMegabytes(), "200 MB");
    const std::vector<double>& cpu = timer->cpuFrames;
    std::printf("%-44s %8.3f ms %10s\n", "frame CPU time, median", percentile(cpu, 0.5), "");
    std::printf("%-44s %8.3f ms %10s\n", "frame CPU time, 99th percentile", percentile(cpu, 0.99), "");
    const double most = timer->heaviest.empty() ? 0 : timer->heaviest.front().cpu;
    std::printf("%-44s %8.3f ms %10s\n", "frame CPU time, most", most, "2 ms");
    for (const FrameTimer::Heavy& heavy : timer->heaviest) {
        std::printf("a frame of %.3f ms CPU time ends at frame %lld; the trace records written in it:\n",
                    heavy.cpu, static_cast<long long>(heavy.frame));
        for (const std::string& record : heavy.records) std::printf("  %s\n", record.c_str());
    }
    return static_cast<int>(results.size()) == count ? 0 : 1;
}
