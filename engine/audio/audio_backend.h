#pragma once
// Where sound goes: numbered channels, one per audio source. The SDL_mixer backend drives the
// sound device; the recording backend only keeps what it was asked to do (headless runs, tests).
#include <memory>
#include <string>

namespace engine {

struct AudioClip;

enum class AudioBackendKind { Recording, Device };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string name() const = 0;
    // Makes channels 0 .. count-1 available; only ever grows.
    virtual void allocateChannels(int count) = 0;
    // Starts the clip from its beginning, replacing what the channel played, at the given volume
    // (0..1) and mute state.
    virtual void play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume,
                      bool muted) = 0;
    virtual void stop(int channel) = 0;
    virtual void setVolume(int channel, float volume) = 0;
    // A muted channel keeps playing at volume 0.
    virtual void setMute(int channel, bool muted) = 0;
    virtual bool isPlaying(int channel) const = 0;
    // Time passing on the run's clock; backends without a device end finished clips here.
    virtual void advance(double /*seconds*/) {}
};

}  // namespace engine
