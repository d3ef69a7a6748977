#pragma once
// One run of the engine: the scene with every engine system installed in frame order, the
// trace, the clocks and the scripted input, then the headless or windowed loop.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/app/options.h"
#include "engine/scene/scene.h"

namespace engine {

class BugReports;
class RunRecorder;
class RunReplay;

// Registers every engine component type for templates (idempotent).
void registerEngineComponents();

class Runtime {
public:
    // Empty with an error text when the options cannot be honoured (unreadable script, ...).
    static std::unique_ptr<Runtime> create(const RunOptions& options, std::string& error);
    ~Runtime();

    Scene& scene() { return *scene_; }
    const RunOptions& options() const { return options_; }
    // The player's data folder: --data-dir, else the XDG data home.
    std::filesystem::path dataFolder() const;

    // Runs the loop until the options' limits (headless) or quit (windowed), or `until` holds.
    // A replay runs its recorded frames instead and answers 1 when the trace did not repeat.
    // Returns the process exit code.
    int run(const std::function<bool()>& until = {});

    // The recorder of a `--record` run and of every windowed run (for bug reports), else null.
    RunRecorder* recorder() { return recorder_; }
    // A part of the set-up the recorded run kept with addSection(), when this run replays one.
    const nlohmann::ordered_json* replayedSection(const std::string& name) const;

private:
    explicit Runtime(const RunOptions& options);

    RunOptions options_;
    std::unique_ptr<Scene> scene_;
    int logSink_ = 0;
    RunRecorder* recorder_ = nullptr;
    std::unique_ptr<BugReports> bugReports_;
    std::shared_ptr<RunReplay> replay_;
    std::filesystem::path replayFolder_;  // the replay's own data folder, removed at the end
};

}  // namespace engine
