#pragma once
// What is drawn over the lit scene: camera-facing particles and the 2D UI quads.
#include <array>

#include "engine/base/math.h"
#include "engine/render/handles.h"

namespace engine {

struct Particle {
    Vec3 position{0, 0, 0};
    float size = 0.1f;  // width in metres
    Vec4 colour{1, 1, 1, 1};
    float rotation = 0.0f;  // degrees about the view axis
};

struct ParticleStyle {
    TextureHandle texture{};  // empty: a soft round dot
    bool additive = false;    // glows add light (sparkles); otherwise alpha blended
};

// Maps canvas units onto the viewport: the canvas point (left, bottom) lands on the viewport's
// bottom left corner, (right, top) on its top right.
struct UiCanvas {
    float left = 0;
    float right = 1080;
    float bottom = 0;
    float top = 1920;
};

// A screen-space quad in canvas units, drawn in submission order over everything else.
struct UiQuad {
    std::array<Vec2, 4> corners;  // bottom left, bottom right, top right, top left
    Vec4 uvRect{0, 0, 1, 1};      // u0, v0 at the bottom left corner; u1, v1 at the top right
    Vec4 colour{1, 1, 1, 1};
    TextureHandle texture{};  // empty: plain colour
    bool clipped = false;
    Vec4 clipRect{0, 0, 0, 0};  // min x, min y, max x, max y in canvas units

    // An axis-aligned quad from its bottom left corner and size.
    static UiQuad rect(Vec2 position, Vec2 size, Vec4 colour = {1, 1, 1, 1}, TextureHandle texture = {});
};

}  // namespace engine
