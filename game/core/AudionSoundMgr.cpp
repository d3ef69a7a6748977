/*
 * Plays music through one source and effects through a ring of sources, created together on the
 * manager's node. Playing loads a clip into a source, starts it and traces it; stopping also takes
 * the clip out. Effect callers hold a plain slot number, which stays theirs only until the
 * rotation comes round again.
 */
#include "game/core/AudionSoundMgr.h"

#include <cmath>
#include <string>

#include "engine/base/trace.h"
#include "engine/scene/scene.h"
#include "game/core/PlayerPrefsMgr.h"

namespace game {
namespace {

// Keeps slot numbers inside the array; MusicSlot (-1) fails too, so effect calls can't reach the
// music.
bool validSlot(int32_t soundid) {
    return soundid >= 0 && soundid < AudionSoundMgr::SlotCount;
}

void traceSound(const engine::AudioSource& source, int32_t slot) {
    if (!engine::trace::enabled()) return;
    const auto& clip = source.clip();
    // A missing clip is recorded as null. Rounding to six decimals hides float noise: 0.1f widens
    // to about 0.100000001 and is written as 0.1.
    engine::trace::record("sound",
                          {{"clip", clip ? nlohmann::ordered_json(clip->name) : nlohmann::ordered_json()},
                           {"slot", slot},
                           {"loop", source.loop()},
                           {"volume", std::round(source.volume() * 1e6) / 1e6}});
}

}  // namespace

std::shared_ptr<engine::AudioClip> AudionSoundMgr::LoadClip(std::string_view clipName) {
    engine::Scene* scene = engine::Scene::current();
    if (!scene) return nullptr;
    return scene->resources().load<engine::AudioClip>("Audio/" + std::string(clipName));
}

void AudionSoundMgr::onCreate() {
    ComponentSingleton<AudionSoundMgr>::onCreate();
    PlayerPrefsMgr& profile = PlayerPrefsMgr::Instance();
    engine::AudioSource& musicSource = node().addComponent<engine::AudioSource>();
    // Play_Music leaves the volume alone, so this level carries over from track to track.
    musicSource.setVolume(0.1f);
    musicSource.setMute(!profile.Ismusic);
    music = engine::Ref<engine::AudioSource>(musicSource);
    for (auto& slot : sounds) {
        engine::AudioSource& effect = node().addComponent<engine::AudioSource>();
        effect.setMute(!profile.Issound);
        slot = engine::Ref<engine::AudioSource>(effect);
    }
}

void AudionSoundMgr::Play_Music(std::shared_ptr<engine::AudioClip> clip, bool loop) {
    engine::AudioSource* source = music.get();
    if (!source) return;
    source->setClip(std::move(clip));
    source->setLoop(loop);
    source->play();
    traceSound(*source, MusicSlot);
}

int32_t AudionSoundMgr::Play_Sound(std::shared_ptr<engine::AudioClip> clip, bool loop, float vvv) {
    const int32_t slot = now_soundid;
    if (engine::AudioSource* source = sounds[static_cast<size_t>(slot)].get()) {
        source->setClip(std::move(clip));
        source->setLoop(loop);
        source->setVolume(vvv);
        source->play();
        traceSound(*source, slot);
    }
    // Advances whether or not the slot was still sounding, or even had a source. After slot 14
    // comes 0, so the sixteenth play replaces the first one's clip, loops included, and the old
    // number then controls the newcomer.
    now_soundid = (now_soundid + 1) % SlotCount;
    return slot;
}

void AudionSoundMgr::stop_sound(int32_t soundid) {
    if (!validSlot(soundid)) return;
    if (engine::AudioSource* source = sounds[static_cast<size_t>(soundid)].get()) {
        source->stop();
        source->setClip(nullptr);
    }
}

void AudionSoundMgr::change_soundvolume(int32_t soundid, float value) {
    if (!validSlot(soundid)) return;
    if (engine::AudioSource* source = sounds[static_cast<size_t>(soundid)].get()) source->setVolume(value);
}

void AudionSoundMgr::stop_all_sounds() {
    for (int32_t slot = 0; slot < SlotCount; ++slot) stop_sound(slot);
}

void AudionSoundMgr::stop_music() {
    if (engine::AudioSource* source = music.get()) {
        source->stop();
        source->setClip(nullptr);
    }
}

void AudionSoundMgr::set_music_mute(bool mute) {
    // The flag means "on" despite the parameter's name, hence the negation: true unmutes.
    if (engine::AudioSource* source = music.get()) source->setMute(!mute);
}

void AudionSoundMgr::set_sound_mute(bool mute) {
    for (auto& slot : sounds)
        if (engine::AudioSource* source = slot.get()) source->setMute(!mute);
}

}  // namespace game
