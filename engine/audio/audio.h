#pragma once
// The audio service of a scene: `scene.addService<engine::Audio>(AudioBackendKind::Device)`.
// It owns the backend and hands out its channels, one per audio source; the run's clock drives
// the backend at the end of every frame.
//
// The sound device opens on a thread of its own, started at the end of the first frame: opening
// it takes a tenth of a second or more, which the first frame on screen does not wait for, and
// by then SDL's video start-up is over, so the two do not run SDL's set-up side by side. The
// first use of the backend waits for the device; the first sound of a game comes seconds later.
#include <future>
#include <memory>
#include <set>

#include "engine/audio/audio_backend.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/scene/system.h"

namespace engine {

class Audio : public System {
public:
    // A device that cannot be opened even with the dummy driver leaves a recording backend, so
    // the game runs on (logged).
    explicit Audio(AudioBackendKind kind);
    explicit Audio(std::unique_ptr<AudioBackend> backend);

    AudioBackend& backend();
    const AudioBackend& backend() const;

    // The lowest free channel, growing the backend's channel count when none is free.
    int acquireChannel();
    void releaseChannel(int channel);
    int channelCount() const { return channelCount_; }

    void endFrame(Scene& scene) override;

private:
    // The device once it is open (opening it here when no thread has started on it yet).
    void settle() const;

    mutable std::unique_ptr<AudioBackend> backend_;
    mutable std::future<SdlMixerBackend::Opened> opening_;
    int channelCount_ = 0;
    std::set<int> free_;
};

}  // namespace engine
