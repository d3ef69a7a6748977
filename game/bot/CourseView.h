#pragma once
// What the bot needs of the course being played, sky or water: the ball, the camera rig, the
// level piece and its template, the level counter, the level-jump shortcut, whether the level
// has just been won, and the water pieces' form changers (while the ball changes form it is out
// of play without having died).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/math.h"
#include "engine/scene/handles.h"
#include "engine/scene/scene.h"

namespace game::bot {

enum class Course { Sky, Water };

// "sky" or "water"; false for other names.
bool parseCourse(const std::string& name, Course& course);

// The world positions of the form changers that a water piece's metadata lists.
std::vector<engine::Vec3> formChangers(const nlohmann::ordered_json& meta, const engine::Node& piece);

class CourseView {
public:
    explicit CourseView(engine::Scene& scene) : scene_(scene) {}

    // The course that runs now.
    Course current() const;
    // The game name the reports use ("Altrix", "Marivo").
    std::string gameName() const;
    // False until the running course's controller has its ball.
    bool ready() const;

    engine::Node* ball() const;
    engine::Node* rig() const;
    // The piece the level is played on.
    engine::NodeRef piece() const;
    // The piece's template, whose meta carries the guide path and hazards.
    std::string pieceTemplate() const;
    // The running course's level counter.
    int level() const;
    // The level-jump shortcut: builds the level `level` of the running course and arms it.
    void jumpTo(int level);
    // The water finish has shown its celebration (the sky course's win changes the piece).
    bool finishReached() const;

    // Reads the form changers of the piece just started.
    void readForms();
    // Within reach of a form changer: the ball glides over it and changes form there.
    bool nearFormChanger(engine::Vec3 position) const;

    // Keeps the templates of the piece played and the coming pieces once the game has read
    // them, so that the bot reads their meta without parsing them again after the game let go.
    void keepComingPieces();

private:
    engine::Scene& scene_;
    std::vector<engine::Vec3> changers_;  // world positions
    std::vector<std::pair<std::string, std::shared_ptr<engine::Template>>> coming_;
};

}  // namespace game::bot
