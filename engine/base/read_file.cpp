/*
 * Reads a whole file into a string after checking that it is a regular file within the size cap.
 */
#include "engine/base/read_file.h"

#include <fstream>

namespace engine {

std::optional<std::string> readFile(const std::filesystem::path& file, std::size_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > maxBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(size, '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // Keeps only what was read, in case the file shrank after its size was taken.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

}  // namespace engine
