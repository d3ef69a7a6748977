#pragma once
// Registers the animation components and their template fields:
//   ParticleSystem {duration, looping, playOnAwake, rate, bursts ([[time, count], ...]),
//     maxParticles, lifetime, speed, size ([min, max] each), startColour, endColour, sizeOverLife,
//     speedOverLife ([at birth, at death] factors), gravity, shape ("point" | "sphere" |
//     "hemisphere" | "cone" | "box"), radius, angle, boxSize, worldSpace, additive, seed};
//   Animator {controller (a JSON asset path), speed, transition}.
namespace engine {

class ComponentRegistry;

void registerAnimationComponents(ComponentRegistry& registry);

}  // namespace engine
