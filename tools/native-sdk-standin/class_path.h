#pragma once
// Where the stand-in of the native SDK class is: the class path of the desktop JVM that plays the
// phone's native side.
#include <string>

namespace tools {

// The jar the build compiled the stand-in into.
std::string nativeSdkStandInClassPath();

}  // namespace tools
