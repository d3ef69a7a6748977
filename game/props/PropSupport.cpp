#include "game/props/PropSupport.h"

#include "game/core/AudionSoundMgr.h"

namespace game {

int32_t PlayClip(std::string_view clipName, bool loop) {
    return AudionSoundMgr::Instance().Play_Sound(AudionSoundMgr::LoadClip(clipName), loop, 1);
}

void StopClip(int32_t slot) {
    AudionSoundMgr::Instance().stop_sound(slot);
}

}  // namespace game
