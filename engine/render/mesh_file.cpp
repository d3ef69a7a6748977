/*
 * Converts meshes to and from a flat binary form and moves that form to and from disk. Saving goes
 * through encodeMesh into a temporary file, and loading reads the whole file and hands its bytes
 * to decodeMesh. Both directions run meshProblem, so a mesh with mismatched arrays or bad indices
 * is neither written nor returned. Failures are logged and come back as an empty result or false.
 */
#include "engine/render/mesh_file.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/log.h"

namespace engine {

// Numbers are copied with memcpy and no byte swapping, so a big-endian build would produce files
// in the wrong byte order.
static_assert(std::endian::native == std::endian::little, "mesh files are read and written in place");

namespace {

constexpr char kMagic[8] = {'A', 'L', 'T', 'X', 'M', 'E', 'S', 'H'};
constexpr std::uint32_t kVersion = 1;
// 8 magic bytes and three 4-byte counts make 20 bytes.
constexpr std::size_t kHeaderSize = sizeof(kMagic) + 3 * sizeof(std::uint32_t);
// Three position, three normal and two uv floats make 32 bytes a vertex.
constexpr std::size_t kVertexSize = 8 * sizeof(float);

template <typename T>
std::size_t write(std::vector<std::byte>& out, std::size_t at, const T* data, std::size_t count) {
    // Nothing is bounds-checked here: the caller sizes the buffer for all sections first, and
    // passes the returned offset to the next write.
    std::memcpy(out.data() + at, data, count * sizeof(T));
    return at + count * sizeof(T);
}

template <typename T>
void read(std::span<const std::byte>& in, T* data, std::size_t count) {
    // Copies from the front of the view and then shortens it, so successive reads walk through the
    // sections in file order. The caller must have checked that enough bytes remain.
    std::memcpy(data, in.data(), count * sizeof(T));
    in = in.subspan(count * sizeof(T));
}

std::optional<MeshData> reject(const std::string& source, const std::string& why) {
    log::error("mesh file " + source + " rejected: " + why);
    return std::nullopt;
}

}  // namespace

std::vector<std::byte> encodeMesh(const MeshData& mesh) {
    if (const std::string problem = meshProblem(mesh); !problem.empty()) {
        log::error("mesh not encoded: " + problem);
        return {};
    }
    // A cube of 24 vertices and 36 indices takes 20 + 24 * 32 + 36 * 4 = 932 bytes.
    std::vector<std::byte> out(kHeaderSize + mesh.vertexCount() * kVertexSize + mesh.indices.size() * 4);
    const std::uint32_t header[3] = {kVersion, static_cast<std::uint32_t>(mesh.vertexCount()),
                                     static_cast<std::uint32_t>(mesh.indices.size())};
    std::size_t at = write(out, 0, kMagic, sizeof(kMagic));
    at = write(out, at, header, 3);
    at = write(out, at, mesh.positions.data(), mesh.positions.size());
    at = write(out, at, mesh.normals.data(), mesh.normals.size());
    at = write(out, at, mesh.uvs.data(), mesh.uvs.size());
    write(out, at, mesh.indices.data(), mesh.indices.size());
    return out;
}

std::optional<MeshData> decodeMesh(std::span<const std::byte> in, const std::string& source) {
    // The length test comes first, so neither the magic comparison nor the header read can run
    // past the end.
    if (in.size() < kHeaderSize || std::memcmp(in.data(), kMagic, sizeof(kMagic)) != 0)
        return reject(source, "not a mesh file");
    in = in.subspan(sizeof(kMagic));
    std::uint32_t header[3];
    read(in, header, 3);
    const auto [version, vertices, indices] = header;
    if (version != kVersion) return reject(source, "unknown version " + std::to_string(version));
    // Sizes are checked against the data present before anything is allocated.
    const std::uint64_t expected = std::uint64_t{vertices} * kVertexSize + std::uint64_t{indices} * 4;
    // The sum is made in 64 bits because 32-bit counts times 32 could wrap and match a short file.
    // Equality also turns away trailing bytes.
    if (expected != in.size())
        return reject(source, "holds " + std::to_string(in.size()) + " bytes of data, header says " +
                                  std::to_string(expected));
    MeshData mesh;
    mesh.positions.resize(vertices);
    mesh.normals.resize(vertices);
    mesh.uvs.resize(vertices);
    mesh.indices.resize(indices);
    read(in, mesh.positions.data(), vertices);
    read(in, mesh.normals.data(), vertices);
    read(in, mesh.uvs.data(), vertices);
    read(in, mesh.indices.data(), indices);
    // The arrays have matching sizes by now, so this catches bad indices, partial triangles and
    // non-finite values.
    if (const std::string problem = meshProblem(mesh); !problem.empty()) return reject(source, problem);
    return mesh;
}

std::optional<MeshData> loadMesh(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return reject(path, "cannot be opened");
    // The decoder gets only a view of these bytes, so they must outlive the call.
    const std::vector<char> chars{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return decodeMesh(std::as_bytes(std::span(chars)), path);
}

bool saveMesh(const std::string& path, const MeshData& mesh) {
    // Checking before encoding puts the path in the log line and keeps an empty encoding from
    // replacing a good file.
    if (const std::string problem = meshProblem(mesh); !problem.empty()) {
        log::error("mesh " + path + " not saved: " + problem);
        return false;
    }
    const std::vector<std::byte> bytes = encodeMesh(mesh);
    const std::string temporary = path + ".tmp";
    {
        // The enclosing block closes the stream before the rename below.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing pushes out buffered bytes, so a full disk shows up here; a failed open is
        // caught by the same test.
        if (!file.flush()) {
            log::error("mesh " + path + " not saved: cannot write " + temporary);
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        log::error("mesh " + path + " not saved: " + error.message());
        // The message is logged first because this call overwrites the error code.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace engine
