#pragma once
// Options of a run that the engine itself understands (the game adds its own).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace engine {

struct RunOptions {
    bool headless = false;
    std::optional<int64_t> frames;
    std::optional<double> seconds;  // run-clock seconds
    double dt = 1.0 / 60.0;
    uint64_t seed = 1;
    std::string dataDir;
    std::string platform = "desktop";
    std::string config;
    std::string trace;
    std::string input;
    std::vector<std::string> sets;  // KEY=VALUE stored settings written before the game starts
    std::string screenshot;
    int64_t screenshotFrame = 1;
    std::optional<int64_t> epochMs;
    std::string scene;   // "" = the game; "test" = the visual test scene
    std::string record;  // write the run's recording to this file
    std::string replay;  // play this recording back (headless) and check the trace against it
};

void addRunOptions(CLI::App& cli, RunOptions& options);

// A `--set` value parsed as it will be stored: an integer, else a float, else the text.
struct SettingAssignment {
    std::string key;
    std::string text;
};
std::optional<SettingAssignment> parseAssignment(const std::string& text);

}  // namespace engine
