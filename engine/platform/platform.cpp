/*
 * Converts between platforms and their names by searching one shared table, so both directions
 * agree.
 */
#include "engine/platform/platform.h"

#include <array>
#include <utility>

namespace engine {
namespace {

// A new Platform value needs a row here and a larger count; without one it cannot be parsed and is
// named "unknown".
constexpr std::array<std::pair<Platform, std::string_view>, 3> names{{
    {Platform::Editor, "editor"},
    {Platform::Desktop, "desktop"},
    {Platform::Android, "android"},
}};

}  // namespace

// The match is exact and case-sensitive: "Android" gives nothing.
std::optional<Platform> parsePlatform(std::string_view name) {
    for (const auto& [platform, text] : names) {
        if (text == name) return platform;
    }
    return std::nullopt;
}

std::string_view platformName(Platform platform) {
    for (const auto& [candidate, text] : names) {
        if (candidate == platform) return text;
    }
    return "unknown";
}

}  // namespace engine
