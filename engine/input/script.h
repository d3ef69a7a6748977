#pragma once
// Scripted input for headless runs:
//   {"steps": [{"at": 1.0, "tap": [540, 1500]},
//              {"at": 2.0, "drag": {"from": [540, 1500], "to": [700, 1400], "seconds": 0.5}},
//              {"at": 3.0, "press": [x, y]}, {"at": 3.2, "move": [x, y]}, {"at": 3.4, "release": true},
//              {"at": 4.0, "key": "space"}, {"at": 5.0, "click": "UIPanel/Main(Clone)/#0/#1"},
//              {"at": 6.0, "type": "37"}, {"at": 6.5, "key": "backspace"}]}
// "type" hands the text to the focused text field as the keyboard or an input method would.
// `at` counts seconds of the run clock (unscaled), so steps still run while the game is paused.
// Coordinates are canvas units: 1080 × 1920 with the origin at the top left.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/input.h"

namespace engine {

class InputScript : public InputSource {
public:
    static constexpr Vec2 kCanvas{1080, 1920};

    // Null with an error text naming the faulty step when the script is malformed.
    static std::shared_ptr<InputScript> parse(const nlohmann::ordered_json& json, std::string& error);
    static std::shared_ptr<InputScript> load(const std::string& file, std::string& error);

    // Finds the canvas point at the centre of the UI node at a path, for "click" steps.
    using ClickResolver = std::function<std::optional<Vec2>(const std::string& path)>;
    void setClickResolver(ClickResolver resolver) { resolver_ = std::move(resolver); }

    void feed(Input& input, const Scene& scene) override;
    bool finished() const { return next_ >= steps_.size() && !drag_; }

    // Canvas units (top-left origin) to screen pixels (bottom-left origin) and back.
    static Vec2 toScreen(Vec2 canvas, Vec2 screenSize);

private:
    struct Step {
        enum Kind { Press, Move, Release, Drag, Tap, Key, Type, Click } kind;
        double at = 0;
        Vec2 from{0}, to{0};
        double seconds = 0;
        std::string text;
    };

    std::vector<Step> steps_;
    size_t next_ = 0;
    std::optional<Step> drag_;
    std::vector<std::string> keysToRelease_;
    ClickResolver resolver_;
};

}  // namespace engine
