#pragma once
// The autoplay bot: plays the sky or the water course as a person would, through the same input path. On the
// main screen it taps empty screen; in a level it steers by finger drags toward a point ahead on
// the current piece's guide path, seen from the camera rig; it waits out deaths and respawns,
// takes the result screen's next button after a win and its revive button after a loss, closes
// the key chest, switches course on the main screen when asked to, and reports each level: course, level,
// result, game seconds, deaths, coins.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/input/input.h"
#include "engine/scene/handles.h"
#include "engine/scene/scene.h"
#include "game/bot/CourseView.h"
#include "game/bot/GuidePath.h"
#include "game/bot/HazardWatch.h"
#include "game/bot/MoverWatch.h"
#include "game/bot/StrikeZones.h"
#include "game/core/GameRoot_Taye.h"

namespace game::bot {

struct LevelResult {
    std::string course = "Altrix";
    int level = 0;
    std::string result;  // "win" or "timeout"
    double seconds = 0;  // game time from the starting tap to the win
    int deaths = 0;
    int coins = 0;  // coins picked up on the course
    int keys = 0;   // keys picked up on the course
};

struct AutoPlan {
    int levels = 1;                // levels to play
    std::vector<int> jumpTo;       // when not empty: the level counter to play for each level in turn
    double levelTimeout = 300;     // game seconds before a level counts as failed
    std::optional<Course> course;  // when set, the bot switches to this course first
};

class AutoPlayer : public engine::InputSource {
public:
    AutoPlayer(engine::Scene& scene, AutoPlan plan, std::function<void(const LevelResult&)> report);

    void feed(engine::Input& input, const engine::Scene& scene) override;
    // Also when the game could not start: there is nothing to play.
    bool finished() const { return state_ == State::Done || GameRoot_Taye::StartFailed; }
    const std::vector<LevelResult>& results() const { return results_; }

private:
    enum class State { WaitMain, Starting, Playing, AfterWin, Abandon, Done };

    // Presses the main screen's course switch toward the planned course; false when none is
    // planned or it already runs.
    bool switchCourse(engine::Input& input);
    engine::Node* panel(const char* name) const;
    void waitMain(engine::Input& input);
    void starting(engine::Input& input);
    void playing(engine::Input& input);
    void afterWin(engine::Input& input);
    void abandon(engine::Input& input);
    void beginLevel();
    void finishLevel(const std::string& result);
    void steer(engine::Input& input);
    void releaseFinger(engine::Input& input);
    // Presses and releases a button (by its node) like a finger would; false when it has no
    // place on screen.
    bool tapButton(engine::Input& input, engine::Node& button);
    std::optional<engine::Vec2> emptyScreenPoint(engine::Input& input) const;
    int wantedLevel() const;
    int keysTaken() const;

    engine::Scene& scene_;
    CourseView course_;
    AutoPlan plan_;
    std::function<void(const LevelResult&)> report_;
    std::vector<LevelResult> results_;
    State state_ = State::WaitMain;
    double stateSince_ = 0;
    double lastTap_ = -10;

    // The level being played.
    LevelResult current_;
    double startedAt_ = 0;
    int startMoney_ = 0;
    int startKeys_ = 0;
    engine::NodeRef piece_;
    GuidePath guide_;
    HazardWatch hazards_;
    MoverWatch movers_;
    StrikeZones strikes_;
    std::size_t guideIndex_ = 0;
    bool wasPlaying_ = false;
    std::vector<engine::NodeRef> chestBoxes_;  // boxes of the open key chest already pressed
    double stuckSince_ = 0;
    double backOffUntil_ = 0;

    // The steering finger.
    bool fingerDown_ = false;
    bool pressPending_ = false;
    engine::Vec2 finger_{0};
    engine::Vec2 fingerHome_{0};
};

}  // namespace game::bot
