#pragma once
// One page with every sprite, shrunk to fit a cell, over a checkerboard, with its name: the page
// a reviewer looks at to judge the set as a whole.
#include <string>
#include <vector>

#include "tools/sprites/canvas.h"
#include "tools/sprites/font.h"

namespace tools::sprites {

struct NamedCanvas {
    std::string name;
    const Canvas* canvas;
};

Canvas contactSheet(const std::vector<NamedCanvas>& sprites, const Font& font, int columns, int cell);

}  // namespace tools::sprites
