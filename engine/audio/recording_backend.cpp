/*
 * Stands in for a sound device by logging calls and keeping a small state per channel. Each of
 * play, stop, setVolume and setMute first records the call, then updates the channel if the index
 * exists, so calls to unknown channels still show in the log. Time passes only through advance().
 */
#include "engine/audio/recording_backend.h"

#include "engine/audio/audio_clip.h"

namespace engine {

void RecordingAudioBackend::allocateChannels(int count) {
    if (count > channelCount()) channels_.resize(static_cast<size_t>(count));
}

RecordingAudioBackend::Channel* RecordingAudioBackend::find(int channel) {
    if (channel < 0 || channel >= channelCount()) return nullptr;
    return &channels_[static_cast<size_t>(channel)];
}

void RecordingAudioBackend::play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop,
                                 float volume, bool muted) {
    record({AudioCall::Kind::Play, channel, clip ? clip->name : std::string(), loop, volume, muted});
    // A null clip leaves the channel not playing, so a playing channel has a clip whose duration
    // advance() can read.
    if (Channel* c = find(channel)) *c = Channel{clip, clip != nullptr, loop, volume, muted, 0};
}

void RecordingAudioBackend::stop(int channel) {
    record({AudioCall::Kind::Stop, channel, {}});
    if (Channel* c = find(channel)) c->playing = false;
}

void RecordingAudioBackend::setVolume(int channel, float volume) {
    record({AudioCall::Kind::Volume, channel, {}, false, volume});
    if (Channel* c = find(channel)) c->volume = volume;
}

void RecordingAudioBackend::setMute(int channel, bool muted) {
    record({AudioCall::Kind::Mute, channel, {}, false, 0, muted});
    if (Channel* c = find(channel)) c->muted = muted;
}

bool RecordingAudioBackend::isPlaying(int channel) const {
    return channel >= 0 && channel < channelCount() && channels_[static_cast<size_t>(channel)].playing;
}

// A clip of 1 s advanced in steps of 0.4 s ends on the third step, at 1.2 s. Looping channels
// gather no elapsed time and play until stopped or replaced.
void RecordingAudioBackend::advance(double seconds) {
    for (Channel& c : channels_) {
        if (!c.playing || c.loop) continue;
        c.elapsed += seconds;
        if (c.elapsed >= c.clip->duration) c.playing = false;
    }
}

// At 8192 calls the first 4096 go before the new one is added, leaving 4097.
void RecordingAudioBackend::record(AudioCall call) {
    // Dropping the older half at once keeps the cost of a call constant on average.
    if (calls_.size() >= 2 * kKeptCalls) calls_.erase(calls_.begin(), calls_.begin() + kKeptCalls);
    calls_.push_back(std::move(call));
}

}  // namespace engine
