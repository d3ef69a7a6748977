#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Reads a whole regular file of at most maxBytes; nullopt when it cannot be read. Anything else
// (a FIFO or a device, which would block or never end) is refused unread.
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
std::optional<std::string> readFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxFileBytes);

}  // namespace engine
