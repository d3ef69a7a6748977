/*
 * Plays a timed list of pointer, key and text steps into Input. parse() validates the steps and
 * sorts them by time; feed(), run once per frame as an input source, walks the list with next_ and
 * submits what has come due. Two things outlast their step: a drag, which later feeds advance
 * until its duration is over, and a key, which the following feed releases.
 */
#include "engine/input/script.h"

#include <algorithm>
#include <cmath>

#include "engine/base/json_input.h"
#include "engine/base/log.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene.h"

namespace engine {
namespace {

// Canvas coordinates far beyond the screen (1e308 reads as an infinite float) would carry NaN into
// the pointer axes and from there into the scene.
constexpr double kMaxCoordinate = 1e6;

// Accepts an array of exactly two numbers. The range is checked on the doubles, before narrowing
// to float could turn a huge value into infinity.
std::optional<Vec2> point(const nlohmann::ordered_json& j) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return std::nullopt;
    const double x = j[0].get<double>();
    const double y = j[1].get<double>();
    if (std::abs(x) > kMaxCoordinate || std::abs(y) > kMaxCoordinate) return std::nullopt;
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

}  // namespace

// Scales each axis on its own and flips y: on a 540 × 960 screen, canvas (540, 1500) becomes (270,
// 210).
Vec2 InputScript::toScreen(Vec2 canvas, Vec2 screen) {
    return {canvas.x * screen.x / kCanvas.x, (kCanvas.y - canvas.y) * screen.y / kCanvas.y};
}

std::shared_ptr<InputScript> InputScript::load(const std::string& file, std::string& error) {
    const auto text = readFile(file);
    if (!text) {
        error = "cannot read input script " + file;
        return nullptr;
    }
    std::string why;
    const auto json = parseJson(*text, why);
    if (!json) {
        error = "input script " + file + " is not valid JSON (" + why + ")";
        return nullptr;
    }
    return parse(*json, error);
}

std::shared_ptr<InputScript> InputScript::parse(const nlohmann::ordered_json& json, std::string& error) {
    if (!json.is_object() || !json.contains("steps") || !json["steps"].is_array()) {
        error = "input script needs {\"steps\": [...]}";
        return nullptr;
    }
    auto script = std::make_shared<InputScript>();
    const auto& steps = json["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
        const auto& j = steps[i];
        // The index counts from 0 in the order of the file, before sorting.
        const std::string where = "input script step " + std::to_string(i) + ": ";
        auto bad = [&](const std::string& what) {
            error = where + what;
            return nullptr;
        };
        if (!j.is_object()) return bad("a step must be an object");
        if (!j.contains("at") || !j["at"].is_number() || j["at"].get<double>() < 0)
            return bad("needs \"at\" (seconds, not negative)");
        Step s{Step::Press, j["at"].get<double>(), {}, {}, 0, {}};
        // Counts the action keys found, so that a step with both "press" and "tap" is rejected
        // below instead of the later one winning.
        int actions = 0;
        if (j.contains("press")) {
            ++actions;
            auto p = point(j["press"]);
            if (!p) return bad("\"press\" needs [x, y]");
            s.kind = Step::Press, s.from = *p;
        }
        if (j.contains("move")) {
            ++actions;
            auto p = point(j["move"]);
            if (!p) return bad("\"move\" needs [x, y]");
            s.kind = Step::Move, s.from = *p;
        }
        if (j.contains("release")) {
            ++actions;
            s.kind = Step::Release;
        }
        if (j.contains("tap")) {
            ++actions;
            auto p = point(j["tap"]);
            if (!p) return bad("\"tap\" needs [x, y]");
            s.kind = Step::Tap, s.from = *p;
        }
        if (j.contains("drag")) {
            ++actions;
            const auto& d = j["drag"];
            auto from = d.is_object() && d.contains("from") ? point(d["from"]) : std::nullopt;
            auto to = d.is_object() && d.contains("to") ? point(d["to"]) : std::nullopt;
            // When the drag is not an object, `from` is already empty and the test stops there. A
            // duration of 0 is accepted.
            if (!from || !to || !d.contains("seconds") || !d["seconds"].is_number() ||
                d["seconds"].get<double>() < 0)
                return bad("\"drag\" needs {\"from\": [x, y], \"to\": [x, y], \"seconds\": s}");
            s.kind = Step::Drag, s.from = *from, s.to = *to, s.seconds = d["seconds"].get<double>();
        }
        if (j.contains("key")) {
            ++actions;
            if (!j["key"].is_string()) return bad("\"key\" needs a key name");
            s.kind = Step::Key, s.text = j["key"].get<std::string>();
        }
        if (j.contains("type")) {
            ++actions;
            if (!j["type"].is_string()) return bad("\"type\" needs the text to type");
            s.kind = Step::Type, s.text = j["type"].get<std::string>();
        }
        if (j.contains("click")) {
            ++actions;
            if (!j["click"].is_string()) return bad("\"click\" needs a node path");
            s.kind = Step::Click, s.text = j["click"].get<std::string>();
        }
        if (actions != 1)
            return bad("needs exactly one of press, move, release, drag, tap, key, type, click");
        script->steps_.push_back(std::move(s));
    }
    // Stable, so steps with the same time keep their order in the file, such as a press and a
    // release both at 1.0.
    std::stable_sort(script->steps_.begin(), script->steps_.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at; });
    return script;
}

void InputScript::feed(Input& input, const Scene& scene) {
    const double now = scene.time().unscaledTime;
    const Vec2 screen = input.screenSize();
    // Released one feed after the press, so that key() reads true for a frame; both in one frame
    // would leave only keyDown() set.
    for (auto& key : keysToRelease_) input.releaseKey(key);
    keysToRelease_.clear();

    if (drag_) {
        // Progress follows the clock, not the frame count: a drag at 2.0 lasting 0.5 s is halfway
        // at 2.25. A late frame is clamped to the end point, which is sent before the release.
        const double t = drag_->seconds > 0 ? (now - drag_->at) / drag_->seconds : 1.0;
        input.move(toScreen(glm::mix(drag_->from, drag_->to, static_cast<float>(std::min(t, 1.0))), screen));
        if (t >= 1.0) {
            input.release();
            drag_.reset();
        }
    }
    // Several steps can fall due in one frame. The small tolerance keeps rounding in the clock
    // from delaying a step by a frame.
    while (next_ < steps_.size() && steps_[next_].at <= now + 1e-9) {
        const Step& s = steps_[next_++];
        switch (s.kind) {
            case Step::Press:
                input.press(toScreen(s.from, screen));
                break;
            case Step::Move:
                input.move(toScreen(s.from, screen));
                break;
            case Step::Release:
                input.release();
                break;
            case Step::Tap:
                // Both can be queued at once because Input holds the release back until the next
                // frame.
                input.press(toScreen(s.from, screen));
                input.release();
                break;
            case Step::Drag:
                input.press(toScreen(s.from, screen));
                // Only the press goes out now; the drag block above has already run, so movement
                // starts with the next feed.
                drag_ = s;
                break;
            case Step::Key:
                input.pressKey(s.text);
                keysToRelease_.push_back(s.text);
                break;
            case Step::Type:
                input.typeText(s.text);
                break;
            case Step::Click: {
                // Resolved when the step runs, so the node has to exist only by then. Without a
                // resolver or a match the step is logged and skipped, and the script goes on.
                auto at = resolver_ ? resolver_(s.text) : std::nullopt;
                if (!at) {
                    log::error("input script: no button at " + s.text);
                    break;
                }
                input.press(toScreen(*at, screen));
                input.release();
                break;
            }
        }
    }
}

}  // namespace engine
