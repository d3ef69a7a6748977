/*
 * Gives the bot one interface to two course controllers. Queries such as the ball, rig and piece
 * first decide which course runs, then find that course's scene root by name and read its
 * controller, so they hold no controller pointer between calls and give null or an empty reference
 * when it is missing. Two things are remembered: the world positions of form changers, filled by
 * readForms and tested by nearFormChanger, and the templates that keepComingPieces holds. After a
 * new piece starts, readForms has to run again, or the positions still belong to the old one.
 */
#include "game/bot/CourseView.h"

#include <algorithm>

#include "engine/scene/template.h"
#include "game/bot/PieceMeta.h"
#include "game/core/EventMgr.h"
#include "game/core/EventName.h"
#include "game/core/GameRoot_Taye.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/play/Game_Scene.h"
#include "game/play/Game_Scene_Water.h"
#include "game/play/SkyPieces.h"

namespace game::bot {
namespace {

Game_Scene* sky(engine::Scene& scene) {
    engine::Node* root = scene.find("GameRoot(Clone)");
    return root ? root->getComponent<Game_Scene>() : nullptr;
}

Game_Scene_Water* water(engine::Scene& scene) {
    engine::Node* root = scene.find("GameRoot_Water(Clone)");
    return root ? root->getComponent<Game_Scene_Water>() : nullptr;
}

// A form changer's trigger reaches this far from its centre, and the ball glides there.
constexpr float kChangerReach = 2.5f;

}  // namespace

// On an unknown name `course` keeps its earlier value, so callers must check the result. The match
// is exact, including case.
bool parseCourse(const std::string& name, Course& course) {
    if (name == "sky")
        course = Course::Sky;
    else if (name == "water")
        course = Course::Water;
    else
        return false;
    return true;
}

Course CourseView::current() const {
    // Sky is the fallback: whatever game runs, if it is not Marivo it counts as sky.
    return GameRoot_Taye::Is(GameName::Marivo) ? Course::Water : Course::Sky;
}

std::string CourseView::gameName() const {
    return current() == Course::Water ? GameName::Marivo : GameName::Altrix;
}

bool CourseView::ready() const {
    return ball() && rig();
}

engine::Node* CourseView::ball() const {
    if (current() == Course::Water) {
        const Game_Scene_Water* w = water(scene_);
        return w ? w->_playerBall.get() : nullptr;
    }
    const Game_Scene* s = sky(scene_);
    return s ? s->_playerBall.get() : nullptr;
}

engine::Node* CourseView::rig() const {
    if (current() == Course::Water) {
        const Game_Scene_Water* w = water(scene_);
        return w ? w->CameraRoot.get() : nullptr;
    }
    const Game_Scene* s = sky(scene_);
    return s ? s->CameraRoot.get() : nullptr;
}

engine::NodeRef CourseView::piece() const {
    if (current() == Course::Water) {
        const Game_Scene_Water* w = water(scene_);
        return w ? w->_curLevel : engine::NodeRef{};
    }
    const Game_Scene* s = sky(scene_);
    return s ? s->_curLevel : engine::NodeRef{};
}

// The path is worked out from the saved progress and not from the node that piece() returns, so
// the two belong together only while the progress still stands at the piece in play.
std::string CourseView::pieceTemplate() const {
    const PlayerPrefsMgr& p = PlayerPrefsMgr::Instance();
    if (current() == Course::Water)
        return "GameLevels/Water_Levels/Water_Level" + std::to_string(Game_Scene_Water::currentPiece());
    return "GameLevels/Sky_Levels/Level" + std::to_string(SkyPieces::current(p.GamePass, p.MaxGamePass));
}

int CourseView::level() const {
    const PlayerPrefsMgr& p = PlayerPrefsMgr::Instance();
    return current() == Course::Water ? p.GamePass_Water : p.GamePass;
}

// On sky this does nothing while the controller is missing.
void CourseView::jumpTo(int level) {
    if (current() == Course::Sky) {
        if (Game_Scene* s = sky(scene_)) s->Skip_Pass(level);
        return;
    }
    // Set before the events go out, so that a listener reading the counter already gets the new
    // level.
    PlayerPrefsMgr::Instance().GamePass_Water = level;
    EventMgr::Instance().Emit(EventName::gameRestarte);
    EventMgr::Instance().Emit(EventName::addLevelReset);
}

bool CourseView::finishReached() const {
    if (current() != Course::Water) return false;
    const Game_Scene_Water* w = water(scene_);
    const engine::Node* finish = w ? w->_endObj.get() : nullptr;
    // The celebration is found by its place among the finish object's children, so reordering them
    // breaks win detection on water.
    const engine::Node* cheer = finish ? finish->child(4) : nullptr;
    return cheer && cheer->activeSelf();
}

// Positions are converted once, with the piece's transform at this moment; a piece moved later
// needs a new reading. Entries without a usable position are left out.
std::vector<engine::Vec3> formChangers(const nlohmann::ordered_json& meta, const engine::Node& piece) {
    std::vector<engine::Vec3> changers;
    for (const auto& f : MetaList(meta, "forms"))
        if (const auto at = MetaPointOf(f, "position")) changers.push_back(piece.transformPoint(*at));
    return changers;
}

void CourseView::readForms() {
    // Cleared first, so that a missing piece or template leaves no changers from the piece before.
    changers_.clear();
    const engine::NodeRef p = piece();
    const auto tmpl = scene_.resources().load<engine::Template>(pieceTemplate());
    if (p && tmpl) changers_ = formChangers(tmpl->meta(), *p);
}

void CourseView::keepComingPieces() {
    std::vector<std::string> paths;
    if (current() == Course::Water) {
        paths.push_back(pieceTemplate());
    } else {
        const PlayerPrefsMgr& p = PlayerPrefsMgr::Instance();
        for (const int number :
             {SkyPieces::current(p.GamePass, p.MaxGamePass), SkyPieces::next(p.GamePass, p.MaxGamePass),
              SkyPieces::afterWin(p.GamePass, p.MaxGamePass)})
            paths.push_back("GameLevels/Sky_Levels/Level" + std::to_string(number));
    }
    // Dropping entries that are no longer wanted comes first, which keeps the list down to the
    // piece played and those coming up.
    std::erase_if(coming_, [&paths](const auto& kept) {
        return std::find(paths.begin(), paths.end(), kept.first) == paths.end();
    });
    for (std::string& path : paths) {
        // The sky numbers may repeat: with 3, 4, 4 the second 4 finds the entry just added and is
        // skipped.
        const bool kept =
            std::any_of(coming_.begin(), coming_.end(), [&path](const auto& k) { return k.first == path; });
        if (kept) continue;
        // Takes a template only if the cache has it already; one not there yet gets another chance
        // at the next call.
        if (auto tmpl = scene_.resources().cached<engine::Template>(path))
            coming_.emplace_back(std::move(path), std::move(tmpl));
    }
}

// Distance is measured on the floor plane, so height does not matter. A ball 1.5 by 1.9 metres off
// is about 2.42 away and counts as near; at 1.5 by 2 it is exactly 2.5 and does not.
bool CourseView::nearFormChanger(engine::Vec3 position) const {
    for (const engine::Vec3& c : changers_)
        if (glm::length(engine::Vec2{position.x - c.x, position.z - c.z}) < kChangerReach) return true;
    return false;
}

}  // namespace game::bot
