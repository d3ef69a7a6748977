/*
 * Plays clips on an SDL device, either as decoded chunks on mixer channels or, for one long clip
 * at a time, through the music stream. play() tries stream() first and falls back to decode();
 * streamChannel_ remembers which channel owns the stream, and volume, stop and playing queries are
 * routed by it. Opening loads the mixer library before anything calls mixer(), and the destructor
 * takes things down in the reverse order.
 */
#include "engine/audio/sdl_mixer_backend.h"

#include <SDL.h>

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer_library.h"
#include "engine/base/log.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;
// Clips this long (the music) stream from their file through the mixer's one music stream
// instead of being decoded whole: half a minute of music is 5.6 MB of samples.
constexpr double kStreamedSeconds = 10;

// Brings up SDL audio and the mixer on one driver (SDL's choice when empty).
bool openDevice(const std::string& driver, std::string& error) {
    // Override priority makes the requested driver win over the environment's choice. The hint is
    // reset right after the init so that it does not stick for later ones.
    if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!initialised) {
        error = SDL_GetError();
        return false;
    }
    if (mixer().openAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        error = SDL_GetError();
        // Undoes the init above, so a second attempt with another driver starts from a closed
        // subsystem.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

void SdlMixerBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    mixer().freeChunk(chunk);
}

void SdlMixerBackend::MusicDeleter::operator()(Mix_Music* music) const {
    mixer().freeMusic(music);
}

// Tries the requested driver, then "dummy" unless that was the one requested. When the dummy
// opens, the first failure stays in `fallback` and `error` is cleared; when both fail, `error`
// holds the two reasons.
SdlMixerBackend::Opened SdlMixerBackend::openQuietly(const std::string& driver) {
    Opened opened;
    if (!loadMixerLibrary(opened.error)) return opened;
    if (!openDevice(driver, opened.error)) {
        if (driver == "dummy") return opened;
        opened.fallback = opened.error;
        if (!openDevice("dummy", opened.error)) {
            opened.error = opened.fallback + "; dummy driver: " + opened.error;
            return opened;
        }
        opened.error.clear();
    }
    // Vorbis support is optional: WAV clips play without it.
    mixer().init(MIX_INIT_OGG);
    const char* current = SDL_GetCurrentAudioDriver();
    opened.device.reset(new SdlMixerBackend(current ? current : "unknown"));
    return opened;
}

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open(const std::string& driver, std::string& error) {
    Opened opened = openQuietly(driver);
    error = opened.error;
    if (opened.device && !opened.fallback.empty())
        log::info("audio: no sound device (" + opened.fallback + "), using the dummy audio driver");
    return std::move(opened.device);
}

// Playback stops first, then the music and chunks are freed while the mixer is still open, since
// their deleters call into it. Only then do the device and the SDL subsystem close.
SdlMixerBackend::~SdlMixerBackend() {
    mixer().haltChannel(-1);
    stopStream();
    decoded_.clear();
    mixer().closeAudio();
    mixer().quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::allocateChannels(int count) {
    // Only grows: asking the mixer for fewer channels would stop the ones cut off.
    if (count <= static_cast<int>(channels_.size())) return;
    mixer().allocateChannels(count);
    channels_.resize(static_cast<size_t>(count));
}

Mix_Chunk* SdlMixerBackend::decode(const std::shared_ptr<const AudioClip>& clip) {
    // The map is keyed by address, so the weak pointer must still lead to this very clip;
    // otherwise a new clip at a reused address would get the old one's sound.
    if (auto it = decoded_.find(clip.get()); it != decoded_.end() && it->second.clip.lock() == clip)
        return it->second.chunk.get();
    // Chunks of freed clips go before a new one is decoded; a freed clip's address may be reused.
    std::erase_if(decoded_, [](const auto& entry) { return entry.second.clip.expired(); });
    // The final 1 hands the opened file to the mixer, which closes it.
    ChunkPtr chunk(mixer().loadWav(SDL_RWFromFile(clip->file.string().c_str(), "rb"), 1));
    if (!chunk) log::error("cannot decode audio clip " + clip->file.string() + ": " + SDL_GetError());
    Mix_Chunk* raw = chunk.get();
    // A null chunk is stored as well, so a broken file is not decoded again on each play.
    decoded_[clip.get()] = Decoded{clip, std::move(chunk)};
    return raw;
}

// True means the clip has been dealt with, even if starting it failed; false sends the caller on
// to decode(). The stream counts as taken until stopStream() runs.
bool SdlMixerBackend::stream(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop) {
    if (clip->duration < kStreamedSeconds || streamChannel_ >= 0) return false;
    MusicPtr music(mixer().loadMusic(clip->file.string().c_str()));
    if (!music) return false;  // decoded whole instead, which logs what is wrong with the file
    // Silences a decoded clip still sounding on this channel, which the music stream would
    // otherwise play over.
    mixer().haltChannel(channel);
    // Music counts passes and channels count repeats, so a single play is 1 here and 0 in
    // playChannel.
    if (mixer().playMusic(music.get(), loop ? -1 : 1) < 0) {
        log::error("cannot play audio clip " + clip->name + ": " + SDL_GetError());
        return true;
    }
    stream_ = std::move(music);
    streamChannel_ = channel;
    return true;
}

void SdlMixerBackend::stopStream() {
    mixer().haltMusic();
    stream_.reset();
    streamChannel_ = -1;
}

// A volume of 0.5 becomes 64 of the mixer's 128. Muting sends 0 but keeps the stored volume for
// unmuting.
void SdlMixerBackend::applyVolume(int channel) {
    const Channel& c = channels_[static_cast<size_t>(channel)];
    const int volume = c.muted ? 0 : static_cast<int>(std::lround(c.volume * MIX_MAX_VOLUME));
    if (channel == streamChannel_)
        mixer().volumeMusic(volume);
    else
        mixer().volume(channel, volume);
}

void SdlMixerBackend::play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop, float volume,
                           bool muted) {
    if (!valid(channel) || !clip) return;
    if (channel == streamChannel_) stopStream();
    channels_[static_cast<size_t>(channel)] = Channel{volume, muted};
    if (stream(channel, clip, loop)) {
        // Has to follow stream(), which sets streamChannel_ and so decides whether the music or
        // the channel volume is changed.
        applyVolume(channel);
        return;
    }
    applyVolume(channel);
    Mix_Chunk* chunk = decode(clip);
    if (!chunk) {
        // Without this the channel's previous sound would go on under the new clip's state.
        mixer().haltChannel(channel);
        return;
    }
    if (mixer().playChannel(channel, chunk, loop ? -1 : 0, -1) < 0)
        log::error("cannot play audio clip " + clip->name + ": " + SDL_GetError());
}

void SdlMixerBackend::stop(int channel) {
    if (channel == streamChannel_) stopStream();
    if (valid(channel)) mixer().haltChannel(channel);
}

void SdlMixerBackend::setVolume(int channel, float volume) {
    if (!valid(channel)) return;
    channels_[static_cast<size_t>(channel)].volume = volume;
    applyVolume(channel);
}

void SdlMixerBackend::setMute(int channel, bool muted) {
    if (!valid(channel)) return;
    channels_[static_cast<size_t>(channel)].muted = muted;
    applyVolume(channel);
}

bool SdlMixerBackend::isPlaying(int channel) const {
    if (channel == streamChannel_) return mixer().playingMusic() != 0;
    return valid(channel) && mixer().playing(channel) != 0;
}

}  // namespace engine
