#include "engine/audio/audio.h"

#include "engine/audio/recording_backend.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

std::unique_ptr<AudioBackend> makeBackend(AudioBackendKind kind) {
    if (kind == AudioBackendKind::Device) {
        std::string error;
        if (auto device = SdlMixerBackend::open({}, error)) return device;
        log::error("audio: cannot open a sound device (" + error + "), sounds are only recorded");
    }
    return std::make_unique<RecordingAudioBackend>();
}

}  // namespace

Audio::Audio(AudioBackendKind kind) : backend_(makeBackend(kind)) {}

Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

int Audio::acquireChannel() {
    if (!free_.empty()) {
        const int channel = *free_.begin();
        free_.erase(free_.begin());
        return channel;
    }
    backend_->allocateChannels(channelCount_ + 1);
    return channelCount_++;
}

void Audio::releaseChannel(int channel) {
    if (channel >= 0 && channel < channelCount_) free_.insert(channel);
}

void Audio::endFrame(Scene& scene) {
    backend_->advance(scene.time().unscaledDeltaTime);
}

}  // namespace engine
