#pragma once
// A sky course built in-process as the game builds it: the real sky root, skins, effects and
// pieces from the source assets, with real physics, input, tweens and routines. A temporary
// asset root searched first adds what a test needs (far piece numbers, the screens opened by
// name).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/animation.h"
#include "engine/anim/register.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/physics/physics_registry.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/scene/register.h"
#include "engine/scene/registry.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene.h"
#include "engine/storage/stored_settings.h"
#include "game/core/Common.h"
#include "game/core/EventMgr.h"
#include "game/core/GameRoot_Taye.h"
#include "game/core/LoadingUIPanel.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/core/Register.h"
#include "game/play/Game_Scene.h"
#include "game/play/Player_Ball.h"
#include "game/play/Register.h"
#include "game/props/Register.h"

namespace skytest {

// Three small hand-made pieces (flat floor and pipe; sprint; spinning tube and ramp) whose
// timings these tests know, kept apart from the generated course.
inline std::filesystem::path piecesDir() {
    return std::filesystem::path(ALTRIX_SOURCE_DIR) / "tests/game/play/pieces";
}

inline void registerTypes() {
    using namespace engine;
    auto& registry = ComponentRegistry::shared();
    registerPhysicsComponents(registry);
    registerAnimationComponents(registry);
    registerRenderComponents(registry);
    game::registerCoreComponents(registry);
    game::registerPlayComponents(registry);
    game::registerPropComponents(registry);  // the set pieces of the sky root, the animated skins
}

// Every event of the bus that a test listens to, with its argument as text.
struct EventLog {
    std::vector<std::pair<std::string, std::string>> events;
    void on(const std::string& name, const engine::Value& udata) {
        events.emplace_back(name, engine::toText(udata));
    }
    void listen(const std::string& name) {
        game::EventMgr::Instance().AddListener(name, game::event_handler(this, &EventLog::on));
    }
    void forget(const std::string& name) {
        game::EventMgr::Instance().RemoveListener(name, game::event_handler(this, &EventLog::on));
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e.first == name;
        return n;
    }
};

class TempAssets {
public:
    TempAssets() {
        dir_ = std::filesystem::temp_directory_path() /
               ("altrix-play-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~TempAssets() { std::filesystem::remove_all(dir_); }
    const std::filesystem::path& dir() const { return dir_; }
    void write(const std::string& path, const nlohmann::ordered_json& json) const {
        const auto file = dir_ / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json.dump(1);
    }
    // A copy of a source piece under another number, moved away from the others.
    void copyPiece(int from, int to, engine::Vec3 position) const {
        std::ifstream in(piecesDir() / "GameLevels/Sky_Levels" / ("Level" + std::to_string(from) + ".json"));
        auto json = nlohmann::ordered_json::parse(in);
        json["name"] = "Level" + std::to_string(to);
        json["position"] = {position.x, position.y, position.z};
        write("GameLevels/Sky_Levels/Level" + std::to_string(to), json);
    }

private:
    std::filesystem::path dir_;
};

class SkyCourse : public ::testing::Test {
protected:
    void SetUp() override {
        registerTypes();
        game::PlayerPrefsMgr::Reset();
        game::Common::isGame = false;
        game::GameRoot_Taye::NowGameName = game::GameName::Altrix;
        game::GameRoot_Taye::StartLevel = 1;
        assets.write("UI/GameOverUIPanel", {{"name", "GameOverUIPanel"}});
        assets.write("UI/OpenBoxUIPanel", {{"name", "OpenBoxUIPanel"}});
        assets.copyPiece(1, 150, {800, 0, 0});

        scene = std::make_unique<engine::Scene>();
        scene->resources().addRoot(assets.dir());
        scene->resources().addRoot(piecesDir());
        scene->resources().addRoot(std::filesystem::path(ALTRIX_SOURCE_DIR) / "assets");
        scene->addService<engine::StoredSettings>(assets.dir() / "settings.db");
        input = &scene->addService<engine::Input>();
        scene->addService<engine::PhysicsWorld>();
        engine::addAnimationServices(*scene);
        scene->addService<engine::Audio>(engine::AudioBackendKind::Recording);
        scene->createNode("UIPanel");
    }
    void TearDown() override {
        scene.reset();
        game::PlayerPrefsMgr::Reset();
        game::Common::isGame = false;
    }

    // Builds the sky root as the loading screen does and runs its first frame.
    game::Game_Scene& build(int gamePass = 1) {
        game::PlayerPrefsMgr::Instance().GamePass = gamePass;
        engine::Node* root = game::BuildGameRoot(*scene, "GameRoot", "Game_Scene");
        if (!root) throw std::runtime_error("GameRoot cannot be built");
        controller = root->getComponent<game::Game_Scene>();
        frame();
        return *controller;
    }
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) scene->frame(1.0f / 60);
    }
    void seconds(float s) { frame(static_cast<int>(s * 60 + 0.5f)); }
    // The tap of the main screen that starts a level.
    void startLevel() {
        game::Common::isGame = true;
        game::EventMgr::Instance().Emit("addLevelReset");
        frame();
    }

    engine::Node& ballNode() const { return *controller->_playerBall; }
    engine::Rigidbody& body() const { return *ballNode().getComponent<engine::Rigidbody>(); }
    game::Player_Ball& ball() const { return *controller->ball(); }
    std::string pieceName(const engine::NodeRef& piece) const { return piece ? piece->name() : "<none>"; }

    TempAssets assets;
    std::unique_ptr<engine::Scene> scene;
    engine::Input* input = nullptr;
    game::Game_Scene* controller = nullptr;
};

}  // namespace skytest
