#pragma once

namespace engine {

struct TextureOptions {
    bool smooth = true;  // linear filtering with mipmaps; false for crisp, unfiltered pixels
    bool repeat = true;  // wrap; false clamps to the edge (UI sprites, glyph atlases)
};

}  // namespace engine
