// altrix_sound: renders every clip of the committed definitions into WAV files.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "tools/sound/clip_renderer.h"
#include "tools/sound/definition_error.h"
#include "tools/sound/definition_parser.h"
#include "tools/sound/loudness.h"
#include "tools/sound/wav_file.h"

namespace {

std::string describe(const tools::sound::ClipDefinition& clip, const tools::sound::Audio& audio) {
    const tools::sound::Level level = tools::sound::measure(audio);
    char line[160];
    // A name too long for the buffer cuts the line short, still terminated, instead of overrunning
    // it.
    std::snprintf(line, sizeof line, "sound: %s.wav %.2f s, %d ch, peak %.1f dBFS, loudness %.1f dB%s",
                  clip.name.c_str(), static_cast<double>(audio.frames()) / audio.sampleRate, audio.channels,
                  level.peakDb, level.loudnessDb, clip.loop ? ", loops" : "");
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Renders the game's sound clips from their definitions into 16-bit WAV files."};
    std::filesystem::path definitions;
    std::filesystem::path output;
    app.add_option("--definitions", definitions, "clip definitions (JSON)")->required();
    app.add_option("--output", output, "folder that receives NAME.wav for every clip")->required();
    // Returns from main on bad arguments, and also after printing the help.
    CLI11_PARSE(app, argc, argv);

    try {
        const tools::sound::ClipSet set = tools::sound::loadClipSet(definitions);
        // Taking an error code keeps a failure here from throwing a filesystem exception, which
        // the handler below would not catch.
        std::error_code error;
        std::filesystem::create_directories(output, error);
        if (error) {
            engine::log::error("sound: cannot create " + output.string() + ": " + error.message());
            return 1;
        }
        // Clips are independent and each is deterministic, so they are made side by side.
        std::vector<std::future<tools::sound::Audio>> rendered;
        // The tasks borrow the set and the clip by reference. The futures are declared after the
        // set and so are destroyed first, and a future from std::async waits for its task when
        // destroyed, so no task outlives the definitions even if an exception leaves this block.
        for (const tools::sound::ClipDefinition& clip : set.clips)
            rendered.push_back(std::async(std::launch::async, [&set, &clip] { return makeClip(clip, set); }));
        bool written = true;
        for (size_t i = 0; i < set.clips.size(); ++i) {
            // Waits in definition order, so files and log lines come out in that order whichever
            // task finishes first. A DefinitionError thrown in a task is rethrown here and ends
            // the run, leaving earlier clips already written.
            const tools::sound::Audio audio = rendered[i].get();
            const std::filesystem::path path = output / (set.clips[i].name + ".wav");
            if (!tools::sound::writeWav(path, audio)) {
                engine::log::error("sound: cannot write " + path.string());
                // One failed file does not stop the rest, but the exit status still reports it.
                written = false;
                continue;
            }
            engine::log::info(describe(set.clips[i], audio));
        }
        return written ? 0 : 1;
    } catch (const tools::sound::DefinitionError& error) {
        engine::log::error(std::string("sound: ") + error.what());
        return 1;
    }
}
