#pragma once
// 16-bit PCM WAV output. The file is written beside its final name and renamed into place, so a
// failed run never leaves a half-written clip for the game to load.
#include <filesystem>

#include "tools/sound/audio.h"

namespace tools::sound {

// Samples are clamped to [-1, 1]. Returns false when the file cannot be written.
bool writeWav(const std::filesystem::path& path, const Audio& audio);

}  // namespace tools::sound
