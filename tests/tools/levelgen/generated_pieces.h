#pragma once
// The sky pieces as the build generates them, made once per test program, and small readers of
// their JSON.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/math.h"
#include "tools/levelgen/definitions.h"
#include "tools/levelgen/generator.h"

namespace levelgen {

inline const Definitions& definitions() {
    static const Definitions defs = [] {
        std::string error;
        auto d = loadDefinitions(ALTRIX_SOURCE_DIR "/tools/levelgen/modules.json", error);
        EXPECT_TRUE(d) << error;
        return d.value_or(Definitions{});
    }();
    return defs;
}

inline const std::vector<Json>& pieces() {
    static const std::vector<Json> all = generatePieces(definitions());
    return all;
}

// A three-number array as a vector.
inline engine::Vec3 toVec(const Json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// The named child of a node, or null.
inline const Json* child(const Json& node, const std::string& name) {
    if (!node.contains("children")) return nullptr;
    for (const Json& c : node["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

}  // namespace levelgen
