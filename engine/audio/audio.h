#pragma once
// The audio service of a scene: `scene.addService<engine::Audio>(AudioBackendKind::Device)`.
// It owns the backend and hands out its channels, one per audio source; the run's clock drives
// the backend at the end of every frame.
#include <memory>
#include <set>

#include "engine/audio/audio_backend.h"
#include "engine/scene/system.h"

namespace engine {

class Audio : public System {
public:
    // A device that cannot be opened even with the dummy driver leaves a recording backend, so
    // the game runs on (logged).
    explicit Audio(AudioBackendKind kind);
    explicit Audio(std::unique_ptr<AudioBackend> backend);

    AudioBackend& backend() { return *backend_; }
    const AudioBackend& backend() const { return *backend_; }

    // The lowest free channel, growing the backend's channel count when none is free.
    int acquireChannel();
    void releaseChannel(int channel);
    int channelCount() const { return channelCount_; }

    void endFrame(Scene& scene) override;

private:
    std::unique_ptr<AudioBackend> backend_;
    int channelCount_ = 0;
    std::set<int> free_;
};

}  // namespace engine
