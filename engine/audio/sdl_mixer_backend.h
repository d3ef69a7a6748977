#pragma once
// The sound device through SDL2_mixer: each channel of ours is one mixer channel. Clips are
// decoded on their first play and kept while the clip asset lives, except one long clip at a
// time (the music), which streams from its file through the mixer's music stream.
//
// Only one device backend can be open in a process: SDL_mixer's channels are process-wide.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixerBackend : public AudioBackend {
public:
    // Opens the device with `driver` (SDL's own choice when empty). SDL picks ALSA even on
    // machines without a sound card, so a failed open falls back to the "dummy" driver, with
    // one info line. Null, with the reason in `error`, when no driver opens.
    static std::unique_ptr<SdlMixerBackend> open(const std::string& driver, std::string& error);

    // The same without logging, so that it can run off the main thread: opening takes a tenth
    // of a second and more (a failed ALSA open waits for SDL's device watcher to stop).
    struct Opened {
        std::unique_ptr<SdlMixerBackend> device;
        std::string fallback;  // why the dummy driver is in use, when it is
        std::string error;     // why no driver opened, when none did
    };
    static Opened openQuietly(const std::string& driver);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& driver() const { return driver_; }

    std::string name() const override { return "sdl_mixer:" + driver_; }
    void allocateChannels(int count) override;
    void play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume,
              bool muted) override;
    void stop(int channel) override;
    void setVolume(int channel, float volume) override;
    void setMute(int channel, bool muted) override;
    bool isPlaying(int channel) const override;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    struct MusicDeleter {
        void operator()(Mix_Music* music) const;
    };
    using MusicPtr = std::unique_ptr<Mix_Music, MusicDeleter>;
    struct Decoded {
        std::weak_ptr<const AudioClip> clip;
        ChunkPtr chunk;  // null when the file could not be decoded (logged once)
    };
    struct Channel {
        float volume = 1;
        bool muted = false;
    };

    explicit SdlMixerBackend(std::string driver) : driver_(std::move(driver)) {}
    Mix_Chunk* decode(const std::shared_ptr<const AudioClip>& clip);
    // Plays a long clip through the music stream when it is free; false leaves it to decoding.
    bool stream(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop);
    void stopStream();
    void applyVolume(int channel);
    bool valid(int channel) const { return channel >= 0 && channel < static_cast<int>(channels_.size()); }

    std::string driver_;
    std::vector<Channel> channels_;
    std::map<const AudioClip*, Decoded> decoded_;
    MusicPtr stream_;
    int streamChannel_ = -1;
};

}  // namespace engine
