/*
 * Builds an axis-aligned quad with its corners running counter-clockwise from the bottom left;
 * texture coordinates and clipping keep their defaults.
 */
#include "engine/render/overlay.h"

namespace engine {

UiQuad UiQuad::rect(Vec2 position, Vec2 size, Vec4 colour, TextureHandle texture) {
    UiQuad quad;
    quad.corners = {position, position + Vec2{size.x, 0}, position + size, position + Vec2{0, size.y}};
    quad.colour = colour;
    quad.texture = texture;
    return quad;
}

}  // namespace engine
