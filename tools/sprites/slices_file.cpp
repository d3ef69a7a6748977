/*
 * Builds the slice document from the sprites that have a border, keyed by name in definition
 * order.
 */
#include "tools/sprites/slices_file.h"

namespace tools::sprites {

nlohmann::ordered_json slicesDocument(const SpriteSet& set) {
    // Explicitly an object, so a set without sliced sprites gives {} and not null.
    nlohmann::ordered_json sprites = nlohmann::ordered_json::object();
    for (const SpriteDefinition& sprite : set.sprites) {
        if (!sprite.slice) continue;
        const SliceBorder& b = *sprite.slice;
        sprites[sprite.name] = {{"size", {sprite.width, sprite.height}},
                                {"border", {b[0], b[1], b[2], b[3]}}};
    }
    return {{"border", "left, bottom, right, top in pixels"}, {"sprites", sprites}};
}

}  // namespace tools::sprites
