#pragma once

namespace engine {

struct TextureOptions {
    bool smooth = true;  // linear filtering; false for crisp, unfiltered pixels
    bool repeat = true;  // wrap; false clamps to the edge (UI sprites, glyph atlases)
    // A smooth texture's chain of smaller levels (a third more memory), for images drawn at any
    // distance; left out for images drawn at about their own size or larger (UI quads).
    bool mipmaps = true;
};

}  // namespace engine
