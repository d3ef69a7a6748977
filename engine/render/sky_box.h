#pragma once
// Sky-box materials: a procedural gradient (top, horizon, bottom, optional stars) or a cube map
// of six images. A sky box is a shared, immutable asset; cameras point at one and game code
// switches them at run time. JSON form (under the asset roots, e.g. "SkyBoxes/Sky_Day"):
//   { "type": "gradient", "top": "#7EC8F8", "horizon": "#DDF3FF", "bottom": "#DDF3FF",
//     "horizonSharpness": 1, "stars": 0 }
//   { "type": "cubeMap", "faces": ["<+X>", "<-X>", "<+Y>", "<-Y>", "<+Z>", "<-Z>"] }  (image paths)
// or a named mood: { "preset": "night" }.
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/math.h"
#include "engine/render/environment.h"
#include "engine/ui/image_asset.h"

namespace engine {
class Resources;
}

namespace engine::render {

class SkyBox {
public:
    static std::vector<std::string> extensions() { return {".json"}; }
    static std::shared_ptr<SkyBox> loadFile(const std::filesystem::path& file, Resources& resources);
    // Null (with a log line naming `source`) when the JSON is not a sky box.
    static std::shared_ptr<SkyBox> parse(const nlohmann::ordered_json& json, const std::string& source,
                                         Resources& resources);

    // The moods of the look and feel: "day", "sunset", "night" (with stars), "lagoon", "tropical",
    // "storm". Null for another name.
    static std::shared_ptr<const SkyBox> preset(std::string_view mood);
    static std::vector<std::string> presetNames();

    static std::shared_ptr<SkyBox> gradient(Vec3 top, Vec3 horizon, Vec3 bottom, float stars = 0.0f);
    // Faces +X, -X, +Y, -Y, +Z, -Z: square images of one size.
    static std::shared_ptr<SkyBox> cubeMap(std::array<std::shared_ptr<const ImageAsset>, 6> faces);

    SkyMode mode() const { return mode_; }
    // The gradient (for a cube map: the colours the renderer clears to and lights with).
    const Sky& gradientSettings() const { return sky_; }
    const std::array<std::shared_ptr<const ImageAsset>, 6>& faces() const { return faces_; }
    // Ambient light tinted by the sky.
    AmbientLight ambient() const;

private:
    SkyMode mode_ = SkyMode::Gradient;
    Sky sky_;
    std::array<std::shared_ptr<const ImageAsset>, 6> faces_;
};

}  // namespace engine::render
