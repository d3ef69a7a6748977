#pragma once
// Registers the render components and their template fields:
//   MeshRenderer {mesh ("cube", "sphere", "cylinder", "capsule", "plane", "torus", "halfpipe" or a
//     mesh file path), size, planeSize, radius, height, majorRadius, minorRadius, thickness, length,
//     segments, rings, subdivisions; colour, texture, emission, transparent, alpha,
//     pattern ("none" | "checker" | "stripes"), secondColour, patternScale, specular, castShadows};
//   Camera {fieldOfView, near, far, clearMode ("skyBox" | "solidColour"), clearColour, main,
//     skyBox (a mood such as "day" or a sky-box asset path)};
//   DirectionalLight {colour, intensity, shadows, shadowDistance, shadowStrength};
//   Fog {colour, start, end}.
namespace engine {

class ComponentRegistry;

void registerRenderComponents(ComponentRegistry& registry);

}  // namespace engine
