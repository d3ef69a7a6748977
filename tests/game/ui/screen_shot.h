#pragma once
// Screen pictures of the UI flows, kept in the build folder for review.
#include <filesystem>
#include <string>

#include "engine/scene/scene.h"

namespace uitest {

// Draws the scene's next frame into <build>/screens/<name>.png and checks that it shows more than
// one colour; false when no OpenGL can be had here.
bool shootScreen(engine::Scene& scene, const std::string& name);

}  // namespace uitest
