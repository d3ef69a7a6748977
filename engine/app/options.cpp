#include "engine/app/options.h"

#include <CLI/CLI.hpp>

#include <cmath>

namespace engine {
namespace {

// CLI11's range checks compare, and every comparison with NaN is false: "nan" and "inf" would
// pass them and then hang a run that waits for its clock to reach them.
const CLI::Validator finiteNumber(
    [](const std::string& text) {
        double value = 0;
        if (!CLI::detail::lexical_cast(text, value) || !std::isfinite(value))
            return text + " is not a finite number";
        return std::string();
    },
    "FINITE");

}  // namespace

void addRunOptions(CLI::App& cli, RunOptions& o) {
    cli.add_flag("--headless", o.headless, "Run without a window, as fast as possible");
    auto* frames =
        cli.add_option("--frames", o.frames, "Number of frames to run")->check(CLI::PositiveNumber);
    cli.add_option("--seconds", o.seconds, "Run-clock seconds to run")
        ->check(finiteNumber & CLI::NonNegativeNumber)
        ->excludes(frames);
    cli.add_option("--dt", o.dt, "Frame delta of headless runs in seconds")
        ->check(finiteNumber & CLI::Range(1e-4, 1.0 / 3.0));
    cli.add_option("--seed", o.seed, "Random seed");
    cli.add_option("--data-dir", o.dataDir, "Folder of the player's stored data");
    cli.add_option("--platform", o.platform, "editor, desktop or android")
        ->check(CLI::IsMember({"editor", "desktop", "android"}));
    cli.add_option("--config", o.config, "SDK configuration document replacing the packaged one")
        ->check(CLI::ExistingFile);
    cli.add_option("--trace", o.trace, "Write the run's trace (JSON lines) to this file");
    cli.add_option("--input", o.input, "Scripted input (JSON) for headless runs")->check(CLI::ExistingFile);
    cli.add_option("--set", o.sets, "KEY=VALUE: write a stored setting before the game starts")
        ->each([](const std::string& s) {
            if (!parseAssignment(s)) throw CLI::ValidationError("--set", "expected KEY=VALUE, got " + s);
        });
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of a frame, then exit");
    cli.add_option("--screenshot-frame", o.screenshotFrame, "Frame of the screenshot")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--epoch-ms", o.epochMs, "Wall-clock start of headless runs (ms since the Unix epoch)");
    auto* record = cli.add_option("--record", o.record,
                                  "Write the run's recording (its input and outside replies) to this file");
    cli.add_option("--replay", o.replay, "Play a recording back headless and check that the trace repeats")
        ->check(CLI::ExistingFile)
        ->excludes(record);
    cli.add_option("--scene", o.scene, "Scene to run instead of the game (test)")
        ->check(CLI::IsMember({"", "test"}));
}

std::optional<SettingAssignment> parseAssignment(const std::string& text) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return std::nullopt;
    return SettingAssignment{text.substr(0, eq), text.substr(eq + 1)};
}

}  // namespace engine
