#pragma once
// Shader variants built on first use: a frame pays for compiling only the variants it draws
// with, and start-up only for the ones its first frame needs.
#include <functional>
#include <optional>
#include <vector>

#include "engine/render/shader_program.h"

namespace engine::gl {

class ProgramCache {
public:
    using SourceOf = std::function<ShaderSource(int variant)>;
    using Setup = std::function<void(const Program&)>;  // sampler units, block bindings

    ProgramCache(int variantCount, SourceOf sourceOf, Setup setup = {});

    // The variant's program, current; null when it does not build (logged once).
    const Program* use(int variant);

private:
    struct Entry {
        std::optional<Program> program;
        bool tried = false;
    };
    std::vector<Entry> entries_;
    SourceOf sourceOf_;
    Setup setup_;
};

}  // namespace engine::gl
