/*
 * Binds the SDL_mixer functions by name into one table, held for the rest of the process.
 * loadMixerLibrary reports whether that worked, and mixer() then hands out the same table without
 * checking again.
 */
#include "engine/audio/mixer_library.h"

#include "engine/base/shared_library.h"

namespace engine {
namespace {

using Loaded = LoadedTable<MixerLibrary>;

Loaded load() {
    SharedLibrary library(ALTRIX_MIXER_LIBRARY, "SDL_mixer");
    MixerLibrary m{};
    library.bind("Mix_Init", m.init);
    library.bind("Mix_Quit", m.quit);
    library.bind("Mix_OpenAudio", m.openAudio);
    library.bind("Mix_CloseAudio", m.closeAudio);
    library.bind("Mix_AllocateChannels", m.allocateChannels);
    library.bind("Mix_LoadWAV_RW", m.loadWav);
    library.bind("Mix_FreeChunk", m.freeChunk);
    library.bind("Mix_LoadMUS", m.loadMusic);
    library.bind("Mix_FreeMusic", m.freeMusic);
    library.bind("Mix_PlayChannelTimed", m.playChannel);
    library.bind("Mix_PlayMusic", m.playMusic);
    library.bind("Mix_HaltChannel", m.haltChannel);
    library.bind("Mix_HaltMusic", m.haltMusic);
    library.bind("Mix_Volume", m.volume);
    library.bind("Mix_VolumeMusic", m.volumeMusic);
    library.bind("Mix_Playing", m.playing);
    library.bind("Mix_PlayingMusic", m.playingMusic);
    return library.loaded(m);
}

// The function-local static runs load() once, and threads that arrive meanwhile wait for it. A
// failure is kept too: later calls get the same error without another attempt.
const Loaded& loaded() {
    static const Loaded once = load();
    return once;
}

}  // namespace

const MixerLibrary* loadMixerLibrary(std::string& error) {
    const Loaded& l = loaded();
    if (!l.library) error = l.error;
    return l.library ? &*l.library : nullptr;
}

// Dereferences the table unchecked, so loadMixerLibrary must have returned non-null first.
const MixerLibrary& mixer() {
    return *loaded().library;
}

}  // namespace engine
