#pragma once
// A backend without a device: it keeps the play, stop, volume and mute calls in order and
// follows each channel's state, ending a clip that does not loop once its duration has passed
// on the run's clock (so headless runs see the same playing states in every replay).
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

struct AudioCall {
    enum class Kind { Play, Stop, Volume, Mute };
    Kind kind = Kind::Play;
    int channel = -1;
    std::string clip;    // Play only: the clip's name
    bool loop = false;   // Play only
    float volume = 0;    // Play and Volume
    bool muted = false;  // Play and Mute

    bool operator==(const AudioCall&) const = default;
};

class RecordingAudioBackend : public AudioBackend {
public:
    struct Channel {
        std::shared_ptr<const AudioClip> clip;
        bool playing = false;
        bool loop = false;
        float volume = 1;
        bool muted = false;
        double elapsed = 0;
        // Playing, not muted and above volume 0: what a listener would hear.
        bool audible() const { return playing && !muted && volume > 0; }
    };

    std::string name() const override { return "recording"; }
    void allocateChannels(int count) override;
    void play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume,
              bool muted) override;
    void stop(int channel) override;
    void setVolume(int channel, float volume) override;
    void setMute(int channel, bool muted) override;
    bool isPlaying(int channel) const override;
    void advance(double seconds) override;

    // The latest calls, oldest first: at least the last kKeptCalls, so that a run of thousands of
    // levels does not keep every sound it ever made (the trace records each play for good).
    static constexpr std::size_t kKeptCalls = 4096;
    const std::vector<AudioCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    const Channel& channel(int index) const { return channels_.at(static_cast<size_t>(index)); }
    int channelCount() const { return static_cast<int>(channels_.size()); }

private:
    Channel* find(int channel);
    void record(AudioCall call);

    std::vector<Channel> channels_;
    std::vector<AudioCall> calls_;
};

}  // namespace engine
