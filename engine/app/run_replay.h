#pragma once
// Plays a recording back on a scene: each frame gets the recorded frame delta, screen size,
// application pauses, input events, wall clock, UUIDs and HTTP replies (the network is never
// used), and each trace record the replay makes is checked against the recorded hash. The first
// record that differs is kept, named by its frame and its place in that frame.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/app/options.h"
#include "engine/app/recording.h"
#include "engine/input/input.h"

namespace engine {

class Scene;

// The options of a replay of `recording`: headless, with the recorded seed, epoch, platform,
// frame delta, frame count and --set values, the recorded configuration document, and a data
// folder that holds the recorded stored settings: `given.dataDir` when set (it must hold no
// stored settings yet), else a new temporary folder, returned in `createdFolder` for removal.
// Empty with an error when the replay cannot be set up.
std::optional<RunOptions> replayOptions(const RunOptions& given, const Recording& recording,
                                        std::filesystem::path& createdFolder, std::string& error);

class RunReplay : public InputSource {
public:
    struct Difference {
        int64_t frame = 0;
        size_t record = 0;     // 1-based place among the frame's records
        std::string expected;  // the recorded record's kind, or "" when the recording had none there
        std::string got;       // the replay's record, or "" when it made none there
    };

    RunReplay(Scene& scene, Recording recording);
    ~RunReplay() override;
    RunReplay(const RunReplay&) = delete;
    RunReplay& operator=(const RunReplay&) = delete;

    // Takes over the scene's clock (windowed recordings), UUIDs, HTTP and trace observation;
    // the runtime adds this as the only input source.
    void install();
    // Runs the recorded frames. Returns 0 when every trace record matched, else 1; either way
    // one log line says so.
    int run();

    const std::optional<Difference>& difference() const { return difference_; }
    const Recording& recording() const { return recording_; }
    void feed(Input& input, const Scene& scene) override;

private:
    const RecordedFrame* recorded(int64_t frame);
    void check(int64_t frame, std::string_view kind, std::string_view line);
    void endOfFrame(int64_t frame);
    void uninstall();

    Scene& scene_;
    Recording recording_;
    size_t cursor_ = 0;  // first recorded frame not before the frame being run
    int64_t checkedFrame_ = -1;
    size_t checkedRecords_ = 0;  // records of checkedFrame_ seen so far
    size_t uuidsTaken_ = 0;
    int64_t uuidFrame_ = -1;
    int64_t repliesServed_ = -1;
    int64_t lastClock_ = 0;
    std::optional<Difference> difference_;
    size_t recordsChecked_ = 0;
    bool installed_ = false;
};

}  // namespace engine
