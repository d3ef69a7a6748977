#pragma once
// A sound clip asset ("Audio/uiClick" → Audio/uiClick.wav or .ogg under an asset root). Loading
// reads only the header; the device backend decodes the samples when the clip is first played,
// so headless runs never touch SDL audio.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/resources.h"

namespace engine {

struct AudioClip {
    std::filesystem::path file;
    std::string name;     // the file name without extension: "uiClick"
    double duration = 0;  // seconds
    int sampleRate = 0;
    int channels = 0;

    static std::vector<std::string> extensions() { return {".wav", ".ogg"}; }
    static std::shared_ptr<AudioClip> loadFile(const std::filesystem::path& file, Resources&);
};

}  // namespace engine
