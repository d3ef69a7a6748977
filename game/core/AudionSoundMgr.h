#pragma once
// The game's sound: one music source and a pool of 15 effect sources used in strict rotation, all
// on the manager's own node. The profile's music and effects switches mute them.
//
// Every play is written to the trace as a "sound" record {clip, slot, loop, volume}; the music
// source's slot reads -1 there.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "game/core/Singleton.h"

namespace game {

class AudionSoundMgr : public ComponentSingleton<AudionSoundMgr> {
public:
    static constexpr const char* ClassName = "AudionSoundMgr";
    static constexpr int32_t SlotCount = 15;
    static constexpr int32_t MusicSlot = -1;

    // The clip "Audio/<clipName>" through the scene's resources; empty (logged) when missing.
    static std::shared_ptr<engine::AudioClip> LoadClip(std::string_view clipName);

    void onCreate() override;

    void Play_Music(std::shared_ptr<engine::AudioClip> clip, bool loop);
    // Returns the slot used; callers of looping effects keep it for stop_sound and change_soundvolume.
    int32_t Play_Sound(std::shared_ptr<engine::AudioClip> clip, bool loop, float vvv);
    void stop_sound(int32_t soundid);
    void change_soundvolume(int32_t soundid, float value);
    void stop_all_sounds();
    void stop_music();
    // Takes the profile's music-on flag: the music is muted exactly when it is false.
    void set_music_mute(bool mute);
    // Takes the profile's effects-on flag: every effect slot is muted exactly when it is false.
    void set_sound_mute(bool mute);

    engine::Ref<engine::AudioSource> music;
    std::array<engine::Ref<engine::AudioSource>, SlotCount> sounds;
    int32_t now_soundid = 0;
};

}  // namespace game
