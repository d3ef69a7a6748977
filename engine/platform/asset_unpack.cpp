/*
 * Copies packed assets into a real folder, driven by a manifest that is read whole into memory.
 * Each line is parsed and its path checked before it is used; a file already present at the listed
 * size is skipped, and the others are read in full, compared with that size and written. The first
 * failure ends the run with a message, and files finished before it are skipped by size on the
 * next call.
 */
#include "engine/platform/asset_unpack.h"

#include <SDL.h>

#include <charconv>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace engine {
namespace {

struct RwCloser {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using Rw = std::unique_ptr<SDL_RWops, RwCloser>;

// No asset of the game comes near this; a manifest that says otherwise is not ours.
constexpr uint64_t kMaxFileBytes = 64u << 20;

// The size is checked before the string grows, and a negative one, SDL's sign of an error or
// unknown length, fails. An empty file succeeds without a read.
bool readAll(const std::string& path, std::string& bytes, uint64_t limit) {
    Rw rw(SDL_RWFromFile(path.c_str(), "rb"));
    if (!rw) return false;
    const Sint64 size = SDL_RWsize(rw.get());
    if (size < 0 || static_cast<uint64_t>(size) > limit) return false;
    bytes.resize(static_cast<size_t>(size));
    return bytes.empty() || SDL_RWread(rw.get(), bytes.data(), 1, bytes.size()) == bytes.size();
}

// A manifest path that stays inside the target folder: relative, no "..", no empty parts.
bool safeRelative(const std::filesystem::path& path) {
    if (path.empty() || path.is_absolute() || path.has_root_name()) return false;
    // A trailing slash is refused too: "a/" iterates as "a" and then an empty part.
    for (const auto& part : path)
        if (part == ".." || part == "." || part.empty()) return false;
    return true;
}

}  // namespace

bool unpackAssets(const std::string& packedRoot, const std::filesystem::path& target, std::string& error) {
    std::string manifest;
    if (!readAll(packedRoot + "asset-manifest.txt", manifest, kMaxFileBytes)) {
        error = "cannot read the packed assets' manifest " + packedRoot + "asset-manifest.txt";
        return false;
    }
    std::istringstream lines(manifest);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const size_t space = line.find(' ');
        uint64_t bytes = 0;
        // Without a space, min keeps the parse inside the line and the empty path fails the check
        // below. "12x a" fails as well, because parsing stops at the x and not at the space.
        const auto parsed = std::from_chars(line.data(), line.data() + std::min(space, line.size()), bytes);
        const std::filesystem::path relative = space == std::string::npos
                                                   ? std::filesystem::path()
                                                   : std::filesystem::path(line.substr(space + 1));
        if (parsed.ec != std::errc{} || parsed.ptr != line.data() + space || bytes > kMaxFileBytes ||
            !safeRelative(relative)) {
            error = "the packed assets' manifest is malformed at line " + std::to_string(number);
            return false;
        }
        const std::filesystem::path out = target / relative;
        std::error_code ec;
        // A missing file sets ec, so it goes on to the copy.
        if (std::filesystem::file_size(out, ec) == bytes && !ec) continue;
        std::string content;
        if (!readAll(packedRoot + relative.generic_string(), content, kMaxFileBytes) ||
            content.size() != bytes) {
            error = "cannot read the packed asset " + relative.generic_string();
            return false;
        }
        std::filesystem::create_directories(out.parent_path(), ec);
        // Written aside and renamed, so an interrupted start never leaves a short file of the right name.
        const std::filesystem::path partial = out.string() + ".part";
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!(file.write(content.data(), static_cast<std::streamsize>(content.size())) && file.flush())) {
            error = "cannot write the asset " + out.string();
            return false;
        }
        // Closed before the rename, since Windows does not rename a file that is still open this
        // way.
        file.close();
        std::filesystem::rename(partial, out, ec);
        if (ec) {
            error = "cannot write the asset " + out.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace engine
