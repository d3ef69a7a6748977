#pragma once
// Turns one layer of the definitions into drawable layers: shapes and text as they are, "use"
// layers as the placed contents of their group, and "repeat" as turned or shifted copies.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/sprites/definition.h"

namespace tools::sprites {

class LayerReader {
public:
    explicit LayerReader(const nlohmann::json& groups) : groups_(groups) {}

    // Appends the layers `layer` stands for, placed by `parent`; `where` names it in errors.
    void read(const nlohmann::json& layer, const Transform& parent, const std::string& where,
              std::vector<Layer>& out, int depth = 0) const;
    // All layers of a group placed by `placement` (the group's top left at the origin).
    std::vector<Layer> groupLayers(const std::string& name, const Transform& placement,
                                   const std::string& where, int depth = 0) const;

private:
    void readOne(const nlohmann::json& layer, const Transform& parent, const std::string& where,
                 std::vector<Layer>& out, int depth) const;
    const nlohmann::json& groups_;
};

}  // namespace tools::sprites
