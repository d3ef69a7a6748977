#pragma once
// What the audio clip loader reads from a file's header without decoding it: enough to know how
// long the clip lasts in runs that have no audio device.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct ClipFormat {
    int sampleRate = 0;
    int channels = 0;
    double duration = 0;  // seconds
};

// RIFF/WAVE: the "fmt " and "data" chunks. Nullopt with the reason in `error` when malformed.
std::optional<ClipFormat> readWavFormat(const std::filesystem::path& file, std::string& error);
// Ogg Vorbis: the identification header and the last page's granule position.
std::optional<ClipFormat> readOggFormat(const std::filesystem::path& file, std::string& error);

}  // namespace engine
