/*
 * Builds each shader variant at its first use and makes it current on every successful call. Setup
 * runs once per built program, and a variant index out of range throws from at().
 */
#include "engine/render/program_cache.h"

namespace engine::gl {

ProgramCache::ProgramCache(int variantCount, SourceOf sourceOf, Setup setup)
    : entries_(static_cast<std::size_t>(variantCount)),
      sourceOf_(std::move(sourceOf)),
      setup_(std::move(setup)) {}

const Program* ProgramCache::use(int variant) {
    Entry& entry = entries_.at(static_cast<std::size_t>(variant));
    if (!entry.tried) {
        // Marked before building, so a failed variant is not compiled again every frame.
        entry.tried = true;
        entry.program = Program::build(sourceOf_(variant), currentDialect());
        if (entry.program) {
            // Uniform calls in the setup act on the current program.
            glUseProgram(entry.program->id());
            if (setup_) setup_(*entry.program);
        }
    }
    if (!entry.program) return nullptr;
    glUseProgram(entry.program->id());
    return &*entry.program;
}

}  // namespace engine::gl
