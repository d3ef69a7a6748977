/*
 * Keeps a source's settings locally and forwards volume and mute changes to its channel on the
 * Audio service. Until onEnable() obtains a channel, audio() gives null and the setters only
 * store; play() later passes the stored values along.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/scene/scene.h"

namespace engine {

Audio* AudioSource::audio() const {
    return channel_ < 0 ? nullptr : scene().service<Audio>();
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    if (isPlaying()) stop();
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    // NaN reads as silence.
    volume_ = volume > 0 ? std::min(volume, 1.0f) : 0.0f;
    if (Audio* a = audio()) a->backend().setVolume(channel_, volume_);
}

void AudioSource::setMute(bool on) {
    mute_ = on;
    if (Audio* a = audio()) a->backend().setMute(channel_, mute_);
}

void AudioSource::play() {
    Audio* a = audio();
    if (!a || !clip_ || !isActiveAndEnabled()) return;
    a->backend().play(channel_, clip_, loop_, volume_, mute_);
}

void AudioSource::stop() {
    if (Audio* a = audio()) a->backend().stop(channel_);
}

bool AudioSource::isPlaying() const {
    const Audio* a = audio();
    return a && a->backend().isPlaying(channel_);
}

void AudioSource::onEnable() {
    // onDisable() keeps the channel, so enabling the source again reuses it.
    if (channel_ < 0)
        if (Audio* a = scene().service<Audio>()) channel_ = a->acquireChannel();
    if (playOnAwake_) play();
}

void AudioSource::onDisable() {
    if (isPlaying()) stop();
}

void AudioSource::onDestroy() {
    // The release must come before the reset: audio() gives null once channel_ is -1, and the
    // channel would never be returned.
    if (Audio* a = audio()) a->releaseChannel(channel_);
    channel_ = -1;
}

}  // namespace engine
