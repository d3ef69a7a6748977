// Long play: the bot plays sky levels in a row, headless ("bench_soak LEVELS", 300 by default)
// or in a window ("bench_soak 30 windowed", under Xvfb or SDL_VIDEODRIVER=offscreen), and the
// resident memory and the frame times are printed after every block of levels (50 headless, every
// level in a window). After the warm-up (50 levels headless, 5 in a window: caches, pools, the
// second piece) the memory must stay flat; the last line gives the growth per level over the blocks after the
// first. Frame times are wall time from one frame's input to the next: simulation headless, simulation,
// drawing and the buffer swap in a window.
#include <malloc.h>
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
#include <utility>
#include <vector>

#include "engine/app/runtime.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "game/boot/GameBoot.h"
#include "game/bot/AutoPlay.h"

namespace {

using Clock = std::chrono::steady_clock;

// The resident set of this process now, in megabytes.
double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// What the program holds on the heap now (small blocks and mapped large ones), in megabytes:
// resident memory that grows while this stays flat is the allocator's, not the program's.
double heapMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// Input is read once a frame, so the time between two reads is one whole frame.
class FrameTimer : public engine::InputSource {
public:
    void feed(engine::Input&, const engine::Scene&) override {
        const Clock::time_point now = Clock::now();
        if (started_) frames_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
        started_ = true;
        last_ = now;
    }
    // The frames since the last call, and a fresh start for the next block.
    std::vector<double> take() {
        started_ = false;
        return std::exchange(frames_, {});
    }

private:
    bool started_ = false;
    Clock::time_point last_;
    std::vector<double> frames_;
};

double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    return sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1))];
}

}  // namespace

int main(int argc, char** argv) {
    const int levels = argc > 1 ? std::stoi(argv[1]) : 300;
    const bool windowed = argc > 2 && std::string(argv[2]) == "windowed";
    const int blockSize = windowed ? 1 : 50;
    const int warmUp = windowed ? 5 : 50;

    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("altrix-bench-soak-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    engine::RunOptions options;
    options.headless = !windowed;
    options.platform = "editor";
    options.dataDir = data.string();
    // Without the one-time prompts and the key chest in between.
    options.sets = {"st_key_privacy_panel=1", "IS_Tishi=0", "GameKey=-1000"};
    engine::log::setConsole(false);

    std::string error;
    auto runtime = engine::Runtime::create(options, error);
    if (!runtime || !game::bootGame(*runtime, ALTRIX_ASSET_ROOT, ALTRIX_GENERATED_ASSET_ROOT)) {
        std::cerr << "bench_soak: the game cannot start: " << error << '\n';
        return 1;
    }
    runtime->run([&runtime] { return runtime->scene().find("MainUIPanel(Clone)") != nullptr; });
    auto timer = std::make_shared<FrameTimer>();
    runtime->scene().service<engine::Input>()->addSource(timer);

    std::printf("%8s %12s %8s %8s %10s %8s %8s\n", "levels", "resident MB", "heap MB", "frames", "median ms",
                "p99 ms", "max ms");
    std::printf("%8d %12.1f %8.1f\n", 0, residentMegabytes(), heapMegabytes());
    double afterWarmUp = 0;
    int played = 0;
    while (played < levels) {
        std::ostringstream lines;
        const int block = std::min(blockSize, levels - played);
        const auto results = game::bot::runAutoplay(*runtime, block, lines);
        played += block;
        std::vector<double> frames = timer->take();
        std::sort(frames.begin(), frames.end());
        const double resident = residentMegabytes();
        std::printf("%8d %12.1f %8.1f %8zu %10.3f %8.3f %8.3f\n", played, resident, heapMegabytes(),
                    frames.size(), percentile(frames, 0.5), percentile(frames, 0.99),
                    frames.empty() ? 0.0 : frames.back());
        std::fflush(stdout);
        if (played == warmUp) afterWarmUp = resident;
        if (static_cast<int>(results.size()) != block) {
            std::cerr << "bench_soak: the bot stopped after " << results.size() << " of " << block
                      << " levels\n"
                      << lines.str();
            return 1;
        }
    }
    std::filesystem::remove_all(data);
    if (played > warmUp) {
        std::printf("growth after warm-up (%d levels): %.1f kB per level (budget: flat)\n", warmUp,
                    (residentMegabytes() - afterWarmUp) * 1024.0 / (played - warmUp));
    }
    return 0;
}
