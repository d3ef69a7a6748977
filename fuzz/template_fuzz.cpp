// Any bytes as an authored template (a level piece, a panel, a prop): read through the limited
// JSON entry, parsed into a template and instantiated into a scene.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/json_input.h"
#include "engine/base/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::log::setConsole(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto document = engine::parseJson(text, error);
    if (!document) return 0;
    engine::Scene scene;
    const auto parsed = engine::Template::parse(*document, "fuzz.json", scene.resources());
    if (!parsed) return 0;
    scene.instantiate(*parsed);
    scene.frame(1.0f / 60);
    return 0;
}
