#pragma once
// A sound emitter on a node: clip, loop, volume and mute, played on a channel of the scene's
// Audio service that the source takes when first enabled on an active node and keeps until it is
// destroyed. Without an Audio service a source keeps its settings but never plays.
//
// A muted source keeps playing at volume 0, so unmuting is heard at once. Disabling the source
// or destroying its node stops it.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {

class Audio;

class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops what the source was playing.
    void setClip(std::shared_ptr<AudioClip> clip);
    // Takes effect at the next play().
    bool loop() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }
    float volume() const { return volume_; }
    // Clamped to 0..1.
    void setVolume(float volume);
    bool mute() const { return mute_; }
    void setMute(bool on);
    // Plays the clip whenever the source is enabled on an active node.
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }

    // Starts the clip from its beginning (restarting it when it plays already). Nothing happens
    // without a clip, a channel, or while the source is disabled or its node inactive.
    void play();
    void stop();
    // Until stopped, for a looping clip; until its end otherwise.
    bool isPlaying() const;
    // The backend channel, -1 while the source holds none.
    int channel() const { return channel_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    Audio* audio() const;

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1;
    bool mute_ = false;
    bool playOnAwake_ = false;
    int channel_ = -1;
};

}  // namespace engine
