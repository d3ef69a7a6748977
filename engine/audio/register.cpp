/*
 * Ties the field names used in templates to AudioSource setters; the clip field arrives as a path
 * and is loaded through the resources of the source's scene, so the source must belong to one by
 * then.
 */
#include "engine/audio/register.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"

namespace engine {

void registerAudioComponents(ComponentRegistry& registry) {
    registry.add<AudioSource>("AudioSource")
        .setter<std::string>(
            "clip",
            [](AudioSource& s, std::string path) { s.setClip(s.scene().resources().load<AudioClip>(path)); })
        .setter<bool>("loop", [](AudioSource& s, bool on) { s.setLoop(on); })
        .setter<float>("volume", [](AudioSource& s, float v) { s.setVolume(v); })
        .setter<bool>("playOnAwake", [](AudioSource& s, bool on) { s.setPlayOnAwake(on); });
}

}  // namespace engine
