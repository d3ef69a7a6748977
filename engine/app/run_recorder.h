#pragma once
// Records a live run into a recording file as it goes: the header when it starts, then at the end
// of every frame a line with what came from outside in that frame (input events, the screen size,
// application pauses, the frame delta, the wall clock of windowed runs, random UUIDs, HTTP replies)
// and a hash of each trace record it made. A crash still ends the file properly (see
// installCrashEnd), so the run up to the crash can be replayed.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/app/recording.h"
#include "engine/scene/system.h"

namespace engine {

class RunRecorder : public System {
public:
    explicit RunRecorder(Scene& scene) : scene_(scene) {}
    ~RunRecorder() override;
    // Writes the header to `file` (truncating it) and starts observing the scene's input, HTTP,
    // clock (when `header.windowed`), UUIDs and trace. False with an error when it cannot write.
    bool start(const std::filesystem::path& file, const RecordingHeader& header, std::string& error);
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    const std::filesystem::path& file() const { return file_; }

    // A part of the program's own set-up that a replay needs back (the game's deployment settings).
    void addSection(const std::string& name, const nlohmann::ordered_json& value);
    // Writes the end line and stops observing.
    void finish(std::string_view reason);
    // Writes the recording so far to `target`, ended with `reason`: a bug report of the run up to
    // the frame about to run. False when it cannot be written.
    bool writeCopy(const std::filesystem::path& target, std::string_view reason) const;

    // On a fatal signal, the file of the recorder that is running gets its end ("crash") before
    // the process dies; the frame being run is not part of it.
    static void installCrashEnd();

    void endFrame(Scene& scene) override;
    void applicationPause(Scene& scene, bool paused) override;
    // The run is over: the file ends as an exit unless something ended it before.
    void shutdown(Scene&) override { finish("exit"); }

private:
    void observe();
    void stopObserving();
    void write(const std::string& line);

    std::filesystem::path file_;
    int fd_ = -1;
    Scene& scene_;
    bool windowed_ = false;
    float lastDt_ = 0;
    RecordedFrame current_;
    int64_t clockFrame_ = -1;
    int64_t clockValue_ = 0;
    bool finished_ = false;
};

}  // namespace engine
