#pragma once
// How a mesh surface looks. Colours are sRGB with alpha in 0..1.
#include "engine/base/math.h"
#include "engine/render/handles.h"

namespace engine {

// Procedural patterns mix `colour` and `secondColour` in texture space: a checker board, or
// diagonal stripes (the warning look of hazards).
enum class PatternMode { None, Checker, Stripes };

struct Material {
    Vec4 colour{1, 1, 1, 1};
    TextureHandle texture{};   // empty: plain colour
    Vec3 emission{0, 0, 0};    // added after lighting; glowing parts
    bool transparent = false;  // alpha blended, drawn after opaque parts, back to front
    PatternMode pattern = PatternMode::None;
    Vec4 secondColour{1, 1, 1, 1};
    float patternScale = 4.0f;  // cells, or stripes, per texture unit
    float specular = 0.25f;     // strength of the soft highlight
    bool castsShadow = true;    // transparent surfaces never do
};

}  // namespace engine
