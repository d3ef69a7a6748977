// Any bytes as an input script (--input FILE): read through the limited JSON entry and the
// script's own checks, then played into a scene's input for up to five seconds of frames. The
// pointer axes must stay finite whatever the coordinates were (a drag to 1e308 once made them NaN).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/json_input.h"
#include "engine/input/script.h"
#include "engine/scene/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto document = engine::parseJson(text, error);
    if (!document) return 0;
    auto script = engine::InputScript::parse(*document, error);
    if (!script) return 0;
    engine::Scene scene;
    auto& input = scene.addService<engine::Input>();
    input.addSource(script);
    for (int frame = 0; frame < 300 && !script->finished(); ++frame) {
        scene.frame(1.0f / 60);
        if (!std::isfinite(input.axis("Mouse X")) || !std::isfinite(input.axis("Mouse Y"))) __builtin_trap();
    }
    return 0;
}
