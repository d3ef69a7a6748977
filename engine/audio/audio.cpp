/*
 * Hands out numbered channels and brings the sound backend up late. A Recording service has its
 * backend from construction; a Device service starts without one, and endFrame() launches the
 * opening on a worker, then polls it without blocking. That polling and backend() both lead to
 * settle(), which installs the device or a recording fallback.
 */
#include "engine/audio/audio.h"

#include <SDL_thread.h>

#include <chrono>

#include "engine/audio/recording_backend.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/base/log.h"
#include "engine/base/trace.h"
#include "engine/scene/scene.h"

namespace engine {

Audio::Audio(AudioBackendKind kind) {
    if (kind == AudioBackendKind::Recording) backend_ = std::make_unique<RecordingAudioBackend>();
}

Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

AudioBackend& Audio::backend() {
    settle();
    return *backend_;
}

const AudioBackend& Audio::backend() const {
    settle();
    return *backend_;
}

void Audio::settle() const {
    if (backend_) return;
    // get() blocks until the worker is done and leaves the future invalid; backend_ is set below,
    // so later calls return early.
    SdlMixerBackend::Opened opened = opening_.valid() ? opening_.get() : SdlMixerBackend::openQuietly({});
    // Which sound device the machine has is not part of the run: a replay runs without one.
    const trace::MachineRecords machine;
    if (opened.device && !opened.fallback.empty())
        log::info("audio: no sound device (" + opened.fallback + "), using the dummy audio driver");
    if (opened.device) {
        backend_ = std::move(opened.device);
    } else {
        log::error("audio: cannot open a sound device (" + opened.error + "), sounds are only recorded");
        backend_ = std::make_unique<RecordingAudioBackend>();
    }
    // Channels acquired before the backend existed were only counted: three early sources give
    // allocateChannels(3) here.
    if (channelCount_ > 0) backend_->allocateChannels(channelCount_);
}

int Audio::acquireChannel() {
    if (!free_.empty()) {
        // The set is ordered: with 0 to 2 handed out and 1 released, the next caller gets 1.
        const int channel = *free_.begin();
        free_.erase(free_.begin());
        return channel;
    }
    ++channelCount_;
    if (backend_) backend_->allocateChannels(channelCount_);
    return channelCount_ - 1;
}

void Audio::releaseChannel(int channel) {
    // Ignores -1 and numbers never handed out; the set absorbs a repeated release.
    if (channel >= 0 && channel < channelCount_) free_.insert(channel);
}

void Audio::endFrame(Scene& scene) {
    if (!backend_) {
        if (!opening_.valid()) {
            opening_ = std::async(std::launch::async, [] {
                SdlMixerBackend::Opened opened = SdlMixerBackend::openQuietly({});
                // SDL keeps its error text per thread and frees it only on threads it made itself.
                SDL_TLSCleanup();
                return opened;
            });
            return;
        }
        if (opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        settle();
    }
    backend_->advance(scene.time().unscaledDeltaTime);
}

}  // namespace engine
