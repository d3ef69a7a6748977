#pragma once
// Registers the audio components and their template fields:
//   AudioSource {clip (an asset path such as "Audio/BgMusic"), loop, volume, playOnAwake}.
namespace engine {

class ComponentRegistry;

void registerAudioComponents(ComponentRegistry& registry);

}  // namespace engine
