#pragma once
// The sky pieces from the definitions: plans, the ring of start poses, and each piece's template
// with its course running from its own start pose onto the next piece's gate.
#include <string>
#include <vector>

#include "tools/levelgen/definitions.h"
#include "tools/levelgen/nodes.h"

namespace levelgen {

// Every piece in order (index 0 is "Level1"). The same definitions give the same pieces.
std::vector<Json> generatePieces(const Definitions& defs);

// Writes "Level<n>.json" for every piece into `folder`; false with `error` on a write failure.
bool writePieces(const std::vector<Json>& pieces, const std::string& folder, std::string& error);

}  // namespace levelgen
