#pragma once
// Which platform the run behaves as, chosen at start.
#include <optional>
#include <string_view>

namespace engine {

// `Editor` is the development mode, `Desktop` the desktop player, `Android` the phone build (on the
// desktop it talks to a JVM hosting a stand-in of the native SDK class).
enum class Platform { Editor, Desktop, Android };

// "editor", "desktop" or "android"; anything else is not a platform.
std::optional<Platform> parsePlatform(std::string_view name);
std::string_view platformName(Platform platform);

}  // namespace engine
