// Long play: the bot plays sky levels in a row, headless ("bench_soak LEVELS", 300 by default)
// or in a window ("bench_soak 30 windowed", under Xvfb or SDL_VIDEODRIVER=offscreen), and the
// resident memory is printed after every block of levels (50, or 10 in a window). After the first block
// (warm-up: caches, pools, the second piece) the figure must stay flat; the last line gives the growth per
// level over the blocks after the first.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/app/runtime.h"
#include "engine/base/log.h"
#include "game/boot/GameBoot.h"
#include "game/bot/AutoPlay.h"

namespace {

// The resident set of this process now, in megabytes.
double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// What the program holds on the heap now, in megabytes: resident memory that grows while this
// stays flat is the allocator's, not the program's.
double heapMegabytes() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    const int levels = argc > 1 ? std::stoi(argv[1]) : 300;
    const bool windowed = argc > 2 && std::string(argv[2]) == "windowed";
    const int blockSize = windowed ? 10 : 50;

    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("altrix-bench-soak-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    engine::RunOptions options;
    options.headless = !windowed;
    options.platform = "editor";
    options.dataDir = data.string();
    // Without the one-time prompts and the key chest in between.
    options.sets = {"IS_Tishi=0", "GameKey=-1000"};
    engine::log::setConsole(false);

    std::string error;
    auto runtime = engine::Runtime::create(options, error);
    if (!runtime || !game::bootGame(*runtime, ALTRIX_ASSET_ROOT, ALTRIX_GENERATED_ASSET_ROOT)) {
        std::cerr << "bench_soak: the game cannot start: " << error << '\n';
        return 1;
    }
    runtime->run([&runtime] { return runtime->scene().find("MainUIPanel(Clone)") != nullptr; });
    std::printf("%8s %14s %10s\n", "levels", "resident MB", "heap MB");
    std::printf("%8d %14.1f %10.1f\n", 0, residentMegabytes(), heapMegabytes());
    double afterWarmUp = 0;
    int played = 0;
    while (played < levels) {
        std::ostringstream lines;
        const int block = std::min(blockSize, levels - played);
        const auto results = game::bot::runAutoplay(*runtime, block, lines);
        played += block;
        const double resident = residentMegabytes();
        std::printf("%8d %14.1f %10.1f\n", played, resident, heapMegabytes());
        std::fflush(stdout);
        if (played == blockSize) afterWarmUp = resident;
        if (static_cast<int>(results.size()) != block) {
            std::cerr << "bench_soak: the bot stopped after " << results.size() << " of " << block
                      << " levels\n"
                      << lines.str();
            return 1;
        }
    }
    std::filesystem::remove_all(data);
    if (played > blockSize) {
        std::printf("growth after warm-up: %.1f kB per level (budget: flat)\n",
                    (residentMegabytes() - afterWarmUp) * 1024.0 / (played - blockSize));
    }
    return 0;
}
