/*
 * Fills a clip's metadata through the format reader its extension selects; a file that reader
 * rejects is logged and gives null.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/clip_format.h"
#include "engine/base/log.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::filesystem::path& file, Resources&) {
    std::string error;
    // The comparison is case-sensitive, and whatever is not exactly ".ogg" goes to the WAV reader.
    const auto format = file.extension() == ".ogg" ? readOggFormat(file, error) : readWavFormat(file, error);
    if (!format) {
        log::error("malformed audio clip " + file.string() + ": " + error);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->file = file;
    clip->name = file.stem().string();
    clip->duration = format->duration;
    clip->sampleRate = format->sampleRate;
    clip->channels = format->channels;
    return clip;
}

}  // namespace engine
