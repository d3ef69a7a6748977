// The settings store's cost on the main thread: the end-of-frame commit of a profile save (about
// 30 changed settings, budget 1 ms) and the commit of a frame that changed nothing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/settings_store.h"

namespace {

namespace fs = std::filesystem;

// A temporary folder of its own for each benchmark run, deleted with the object. It cannot be
// copied, since the first copy to go would delete the folder under the other.
class BenchFolder {
public:
    BenchFolder() {
        // mkdtemp replaces the six X characters in place, so it needs this writable string, and
        // the path is stored only after it has succeeded.
        std::string pattern = (fs::temp_directory_path() / "altrix-storage-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~BenchFolder() {
        // The overload with an error code does not throw on a file system error, so a failed
        // clean-up cannot end the program from within the destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    fs::path file() const { return path_ / "settings.db"; }

private:
    fs::path path_;
};

// Fifteen fixed names, fourteen numbered ones (4 + 3 + 4 + 3) and the user id.
std::vector<std::string> profileKeys() {
    std::vector<std::string> keys = {"IS_Tishi",
                                     "IS_TishiMax",
                                     "Hp",
                                     "Hp_water",
                                     "Money",
                                     "GameKey",
                                     "GamePass",
                                     "NowPlayerBallSkin",
                                     "NowGameSkyBox",
                                     "Isshake",
                                     "Ismusic",
                                     "Issound",
                                     "GamePass_Water",
                                     "NowPlayerBallSkin_Water",
                                     "NowGameSkyBox_Water"};
    for (int i = 0; i < 4; ++i) keys.push_back("PlayerBallSkin" + std::to_string(i));
    for (int i = 0; i < 3; ++i) keys.push_back("GameSkyBox" + std::to_string(i));
    for (int i = 0; i < 4; ++i) keys.push_back("PlayerBallSkin_Water" + std::to_string(i));
    for (int i = 0; i < 3; ++i) keys.push_back("GameSkyBox_Water" + std::to_string(i));
    keys.push_back("st_key_uid");
    return keys;  // 30 keys
}

void commitThirtyChangedSettings(benchmark::State& state) {
    // Declared before the store, so it is destroyed after it: the store is gone before its folder
    // is deleted. The benchmark below relies on the same order.
    BenchFolder folder;
    engine::SettingsStore settings(folder.file());
    const std::vector<std::string> keys = profileKeys();
    int round = 0;
    // The mean hides the commits that also checkpoint the write-ahead log (a disk sync every
    // thousand or so pages); the slowest single commit shows them.
    std::chrono::steady_clock::duration slowest{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Counted up before the writes, so the first pass stores 1, the second 2, and so on. Each
        // key gets a value different from its last one, and every commit has thirty real changes
        // to write.
        ++round;
        for (const std::string& key : keys) settings.setInt(key, round);
        settings.commit();
        // The span covers the thirty setInt calls as well as the commit, the same work that the
        // benchmark's own mean covers.
        slowest = std::max(slowest, std::chrono::steady_clock::now() - start);
    }
    state.counters["settings"] = static_cast<double>(keys.size());
    state.counters["slowest_us"] = std::chrono::duration<double, std::micro>(slowest).count();
}
BENCHMARK(commitThirtyChangedSettings)->Unit(benchmark::kMicrosecond);

void commitWithNothingChanged(benchmark::State& state) {
    BenchFolder folder;
    engine::SettingsStore settings(folder.file());
    // Fills the store and commits once outside the timing, so that the loop measures commits with
    // nothing pending in a store that does hold data.
    for (const std::string& key : profileKeys()) settings.setInt(key, 1);
    settings.commit();
    for (auto _ : state) settings.commit();
}
BENCHMARK(commitWithNothingChanged)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
