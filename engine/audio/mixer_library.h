#pragma once
// SDL_mixer is loaded when the sound device opens, not linked into the executable: with the
// libraries of its decoders it cost every start some 15-20 ms before the first frame, and the
// device opens on a thread of its own after that frame (see Audio).
#include <SDL_mixer.h>

#include <string>

namespace engine {

struct MixerLibrary {
    decltype(&Mix_Init) init;
    decltype(&Mix_Quit) quit;
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_LoadWAV_RW) loadWav;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_LoadMUS) loadMusic;
    decltype(&Mix_FreeMusic) freeMusic;
    decltype(&Mix_PlayChannelTimed) playChannel;
    decltype(&Mix_PlayMusic) playMusic;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_HaltMusic) haltMusic;
    decltype(&Mix_Volume) volume;
    decltype(&Mix_VolumeMusic) volumeMusic;
    decltype(&Mix_Playing) playing;
    decltype(&Mix_PlayingMusic) playingMusic;
};

// Loads the library once, from whichever thread asks first; null, with the reason in `error`,
// when the library or one of its functions is missing.
const MixerLibrary* loadMixerLibrary(std::string& error);
// The library once loadMixerLibrary has succeeded: what an open device calls.
const MixerLibrary& mixer();

}  // namespace engine
