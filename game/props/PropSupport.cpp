/*
 * Gives props a logged lookup of template children and a short path to the sound manager; the slot
 * PlayClip returns is what StopClip takes later.
 */
#include "game/props/PropSupport.h"

#include <string>

#include "engine/base/log.h"
#include "game/core/AudionSoundMgr.h"

namespace game {

// A null node is logged as well and also yields null, so callers must test the result.
engine::Node* TemplateChild(engine::Node* node, size_t index, const char* prop) {
    engine::Node* child = node ? node->child(index) : nullptr;
    if (!child)
        engine::log::error(std::string(prop) + " on " +
                           (node ? node->name() : std::string("a missing node")) +
                           ": its template has no child " + std::to_string(index));
    return child;
}

int32_t PlayClip(std::string_view clipName, bool loop) {
    return AudionSoundMgr::Instance().Play_Sound(AudionSoundMgr::LoadClip(clipName), loop, 1);
}

void StopClip(int32_t slot) {
    AudionSoundMgr::Instance().stop_sound(slot);
}

}  // namespace game
