#include "engine/audio/mixer_library.h"

#include <dlfcn.h>

#include <optional>

namespace engine {
namespace {

struct Loaded {
    std::optional<MixerLibrary> library;
    std::string error;
};

template <class Function>
void bind(void* handle, const char* name, Function& function, std::string& error) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function && error.empty()) error = std::string("SDL_mixer has no ") + name;
}

Loaded load() {
    Loaded loaded;
    void* handle = dlopen(ALTRIX_MIXER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        loaded.error = std::string("SDL_mixer cannot be loaded: ") + dlerror();
        return loaded;
    }
    MixerLibrary m{};
    std::string& e = loaded.error;
    bind(handle, "Mix_Init", m.init, e);
    bind(handle, "Mix_Quit", m.quit, e);
    bind(handle, "Mix_OpenAudio", m.openAudio, e);
    bind(handle, "Mix_CloseAudio", m.closeAudio, e);
    bind(handle, "Mix_AllocateChannels", m.allocateChannels, e);
    bind(handle, "Mix_LoadWAV_RW", m.loadWav, e);
    bind(handle, "Mix_FreeChunk", m.freeChunk, e);
    bind(handle, "Mix_LoadMUS", m.loadMusic, e);
    bind(handle, "Mix_FreeMusic", m.freeMusic, e);
    bind(handle, "Mix_PlayChannelTimed", m.playChannel, e);
    bind(handle, "Mix_PlayMusic", m.playMusic, e);
    bind(handle, "Mix_HaltChannel", m.haltChannel, e);
    bind(handle, "Mix_HaltMusic", m.haltMusic, e);
    bind(handle, "Mix_Volume", m.volume, e);
    bind(handle, "Mix_VolumeMusic", m.volumeMusic, e);
    bind(handle, "Mix_Playing", m.playing, e);
    bind(handle, "Mix_PlayingMusic", m.playingMusic, e);
    if (e.empty()) loaded.library = m;
    return loaded;
}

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

const MixerLibrary& mixer() {
    return *loaded().library;
}

}  // namespace engine
