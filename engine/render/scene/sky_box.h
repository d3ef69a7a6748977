#pragma once
// Sky-box materials: a procedural gradient (top, horizon, bottom, optional stars) or a cube map
// of six images. A sky box is a shared, immutable asset; cameras point at one and game code
// switches them at run time. JSON form (under the asset roots, e.g. "SkyBoxes/Sky_Day"):
//   { "type": "gradient", "top": "#7EC8F8", "horizon": "#DDF3FF", "bottom": "#DDF3FF",
//     "horizonSharpness": 1, "stars": 0 }
//   { "type": "cubeMap", "faces": ["<+X>", "<-X>", "<+Y>", "<-Y>", "<+Z>", "<-Z>"] }  (image paths)
// or a named mood: { "preset": "night" }.
// Either may carry the light of its mood, for the scene it surrounds:
//   "lighting": { "sun": { "colour": "#FFF7EA", "intensity": 1.05, "angles": [50, -35, 0] },
//                 "ambient": { "sky": "#A8D8F8", "ground": "#8C8078", "intensity": 0.55, "rim": 0.25 },
//                 "fog": "#DDF3FF" }
// The renderer takes the ambient light and the default fog colour from the shown sky box; the sun
// is a scene component, so the code that switches sky boxes hands it the sun's part.
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/bitmap.h"
#include "engine/base/math.h"
#include "engine/render/environment.h"

namespace engine {
class Resources;
}

namespace engine::render {

struct SkyLighting {
    struct Sun {
        Vec3 colour{1.0f};
        float intensity = 1.0f;
        Vec3 angles{0};  // Euler angles of the light's node: it shines along their forward
    };
    std::optional<Sun> sun;
    std::optional<AmbientLight> ambient;
    std::optional<Vec3> fog;
};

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
    static std::shared_ptr<SkyBox> cubeMap(std::array<std::shared_ptr<const Bitmap>, 6> faces);

    SkyMode mode() const { return mode_; }
    // The gradient (for a cube map: the colours the renderer clears to and lights with).
    const Sky& gradientSettings() const { return sky_; }
    const std::array<std::shared_ptr<const Bitmap>, 6>& faces() const { return faces_; }
    // The light of its mood, as authored (parts left out are empty).
    const SkyLighting& lighting() const { return lighting_; }
    // The authored ambient light, else one tinted by the sky's colours.
    AmbientLight ambient() const;
    // The authored fog colour, else the horizon's, so that the distance melts into the sky.
    Vec3 fogColour() const;

private:
    static std::shared_ptr<SkyBox> parseSky(const nlohmann::ordered_json& json, const std::string& source,
                                            Resources& resources);

    SkyMode mode_ = SkyMode::Gradient;
    Sky sky_;
    std::array<std::shared_ptr<const Bitmap>, 6> faces_;
    SkyLighting lighting_;
};

}  // namespace engine::render
