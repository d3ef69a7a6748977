#pragma once
// Draws a sprite's layers onto a canvas of its size.
#include "tools/sprites/canvas.h"
#include "tools/sprites/definition.h"
#include "tools/sprites/font.h"

namespace tools::sprites {

Canvas renderSprite(const SpriteDefinition& sprite, const Font& font);

void drawShapeLayer(Canvas& canvas, const ShapeLayer& layer);
void drawTextLayer(Canvas& canvas, const TextLayer& layer, const Font& font);

}  // namespace tools::sprites
