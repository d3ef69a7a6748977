/*
 * Turns the JSON definitions into a SpriteSet and gives up at the first problem. loadSpriteSet
 * opens and parses the file, then parseSpriteSet builds one LayerReader over the groups and reads
 * the sprites in list order. Within a sprite the name is checked first, so that later messages can
 * quote it, and the size before the slice borders that are measured against it.
 */
#include "tools/sprites/definition_parser.h"

#include <fstream>
#include <map>
#include <set>

#include "tools/sprites/layer_reader.h"

namespace tools::sprites {
namespace {

using nlohmann::json;

// "ui/button" and "button.png" are refused, "button_red" passes.
bool plainName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\.") == std::string::npos;
}

SliceBorder readSlice(const json& value, int width, int height, const std::string& where) {
    if (!value.is_array() || value.size() != 4)
        throw DefinitionError(where + " field \"slice\" must be [left, bottom, right, top]");
    SliceBorder border{};
    for (int i = 0; i < 4; ++i) {
        // The type test comes first, so get is not tried on a string; 4.0 is refused as well,
        // because the parser stores it as a floating-point number.
        if (!value[i].is_number_integer() || value[i].get<int>() < 0)
            throw DefinitionError(where + " field \"slice\" holds a border that is not a whole number ≥ 0");
        border[i] = value[i].get<int>();
    }
    // Left pairs with right and bottom with top. Borders that just meet are refused: 32 + 32 in a
    // width of 64 leaves nothing, 31 + 32 leaves one pixel.
    if (border[0] + border[2] >= width || border[1] + border[3] >= height)
        throw DefinitionError(where + " field \"slice\" leaves no middle to stretch");
    return border;
}

SpriteDefinition readSprite(const json& entry, const LayerReader& reader, size_t index) {
    // Counted from 1, for messages about entries whose name is not yet known to be usable.
    const std::string where = "sprite " + std::to_string(index + 1);
    if (!entry.is_object()) throw DefinitionError(where + " is not an object");
    SpriteDefinition sprite;
    sprite.name = entry.value("name", "");
    if (!plainName(sprite.name))
        throw DefinitionError(where + " needs a plain \"name\" (no folders or dots)");
    const std::string named = "sprite \"" + sprite.name + "\"";
    // A missing size becomes null and fails the array test, so it gets the same message as a
    // malformed one. The element count is tested before the elements are read.
    const json size = entry.value("size", json());
    if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() ||
        !size[1].is_number_integer() || size[0].get<int>() <= 0 || size[1].get<int>() <= 0 ||
        size[0].get<int>() > 4096 || size[1].get<int>() > 4096)
        throw DefinitionError(named + " field \"size\" must be [width, height] in whole pixels, 1…4096");
    sprite.width = size[0].get<int>();
    sprite.height = size[1].get<int>();
    if (entry.contains("slice")) sprite.slice = readSlice(entry["slice"], sprite.width, sprite.height, named);
    // The base group's layers go in first, so they lie beneath the sprite's own.
    if (entry.contains("base")) {
        if (!entry["base"].is_string()) throw DefinitionError(named + " field \"base\" must name a group");
        sprite.layers = reader.groupLayers(entry["base"].get<std::string>(), Transform{}, named);
    }
    // Leaving out "layers" counts as an empty list, which lets a sprite consist of its base alone.
    const json layers = entry.value("layers", json::array());
    if (!layers.is_array()) throw DefinitionError(named + " field \"layers\" must be a list");
    for (size_t i = 0; i < layers.size(); ++i)
        reader.read(layers[i], Transform{}, named + " layer " + std::to_string(i + 1), sprite.layers);
    // Tested after both sources have been read, since either one is enough.
    if (sprite.layers.empty()) throw DefinitionError(named + " draws nothing");
    return sprite;
}

}  // namespace

SpriteSet parseSpriteSet(const json& document) {
    if (!document.is_object()) throw DefinitionError("the definitions are not a JSON object");
    // Groups are optional. The local copy lives as long as the reader built on it.
    const json groups = document.value("groups", json::object());
    if (!groups.is_object()) throw DefinitionError("field \"groups\" must be an object of named groups");
    const LayerReader reader(groups);
    const json sprites = document.value("sprites", json());
    if (!sprites.is_array() || sprites.empty())
        throw DefinitionError("field \"sprites\" must be a non-empty list");
    SpriteSet set;
    std::set<std::string> seen;
    for (size_t i = 0; i < sprites.size(); ++i) {
        SpriteDefinition sprite = readSprite(sprites[i], reader, i);
        // insert reports false for a name already in the set. It stores its own copy of the name,
        // so moving the sprite afterwards leaves the set intact. Names that differ only in case
        // count as different.
        if (!seen.insert(sprite.name).second)
            throw DefinitionError("sprite \"" + sprite.name + "\" is defined twice");
        set.sprites.push_back(std::move(sprite));
    }
    return set;
}

SpriteSet loadSpriteSet(const std::filesystem::path& file) {
    std::ifstream in(file);
    // Checked separately so that a missing file is not reported as invalid JSON.
    if (!in) throw DefinitionError("cannot open " + file.string());
    json document;
    try {
        document = json::parse(in);
    } catch (const json::parse_error& error) {
        // Parse errors are rethrown as DefinitionError with the file's path added, because the
        // parser's own message does not know it.
        throw DefinitionError(file.string() + " is not valid JSON: " + error.what());
    }
    return parseSpriteSet(document);
}

}  // namespace tools::sprites
