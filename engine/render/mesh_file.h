#pragma once
// Mesh files (.amesh), little-endian binary:
//   bytes 0-7   magic "ALTXMESH"
//   uint32      format version, 1
//   uint32      vertex count V
//   uint32      index count I (a multiple of 3)
//   float32     V * 3 positions, then V * 3 normals, then V * 2 uvs
//   uint32      I indices, three per triangle, wound clockwise seen from the front
// Nothing follows the indices. A file that breaks any of this is rejected whole, with a log line.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/mesh_data.h"

namespace engine {

// Empty (with a log line) for a mesh that meshProblem finds fault with.
std::vector<std::byte> encodeMesh(const MeshData& mesh);
// `source` names the data in log lines (a path, an asset name).
std::optional<MeshData> decodeMesh(std::span<const std::byte> bytes, const std::string& source);

std::optional<MeshData> loadMesh(const std::string& path);
// Writes through a temporary file renamed into place, so a failed save leaves any old file whole.
bool saveMesh(const std::string& path, const MeshData& mesh);

}  // namespace engine
