#pragma once
// The water course in-process as the game runs it: booted headless on a fresh data folder with
// the water course chosen, on the generated pieces, with real physics, tweens and routines.
// Tests move the ball by teleporting it and read the controller's fields.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/headless.h"
#include "engine/app/options.h"
#include "engine/app/runtime.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "game/boot/GameBoot.h"
#include "game/core/Common.h"
#include "game/core/EventMgr.h"
#include "game/core/EventName.h"
#include "game/core/GameRoot_Taye.h"
#include "game/core/PlayerPrefsMgr.h"
#include "game/play/Game_Scene_Water.h"

namespace watertest {

using engine::Vec3;

class WaterCourse : public ::testing::Test {
protected:
    void TearDown() override {
        runtime.reset();
        game::PlayerPrefsMgr::Reset();
        game::GameRoot_Taye::GameRoot.reset();
        game::GameRoot_Taye::NowGameName.reset();
        game::Common::isGame = false;
        std::filesystem::remove_all(dir);
    }

    // The game on the water course with these stored settings, up to its main screen; assets in
    // `override` take the place of the game's own.
    void boot(const std::vector<std::string>& sets, const std::filesystem::path& override = {}) {
        dir = std::filesystem::temp_directory_path() /
              ("altrix-water-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        engine::RunOptions options;
        options.headless = true;
        options.platform = "editor";
        options.dataDir = dir.string();
        // The course is the subject, not the agreement: the consent is stored.
        options.sets = {"st_key_privacy_panel=1"};
        options.sets.insert(options.sets.end(), sets.begin(), sets.end());
        std::string error;
        runtime = engine::Runtime::create(options, error);
        ASSERT_TRUE(runtime) << error;
        game::GameRoot_Taye::NowGameName = game::GameName::Marivo;
        if (!override.empty()) scene().resources().addRoot(override);
        ASSERT_TRUE(game::bootGame(*runtime, ALTRIX_SOURCE_DIR "/assets", ALTRIX_BINARY_DIR "/assets"));
        engine::HeadlessLimits limits;
        limits.frames = 600;
        limits.until = [this] { return controller() && controller()->_curLevel; };
        engine::runHeadless(scene(), kFrame, limits);
        ASSERT_NE(controller(), nullptr) << "the loading screen built the water root";
        seconds(0.2);
    }

    engine::Scene& scene() { return runtime->scene(); }
    game::Game_Scene_Water* controller() {
        engine::Node* root = scene().find("GameRoot_Water(Clone)");
        return root ? root->getComponent<game::Game_Scene_Water>() : nullptr;
    }
    game::Game_Scene_Water& water() { return *controller(); }
    engine::Node& ball() { return *water()._playerBall; }
    engine::Rigidbody& body() { return *ball().getComponent<engine::Rigidbody>(); }
    float radius() { return ball().getComponent<engine::SphereCollider>()->radius(); }

    void seconds(double s) {
        engine::HeadlessLimits limits;
        limits.frames = static_cast<int64_t>(s / kFrame + 0.5);
        engine::runHeadless(scene(), kFrame, limits);
    }
    // The main screen's tap: the level starts.
    void startLevel() {
        game::Common::isGame = true;
        game::EventMgr::Instance().Emit(game::EventName::addLevelReset);
        seconds(0.05);
    }
    // The ball put at a point, moving (a body at rest may sleep through a teleport).
    void putBall(Vec3 at, Vec3 velocity = Vec3{0, -0.5f, 0}) {
        body().setVelocity(velocity);
        body().setAngularVelocity(Vec3{0});
        ball().setPosition(at);
    }

    // A point of the piece's meta ("forms" entries) in the world.
    std::vector<std::pair<std::string, Vec3>> formChangers() {
        std::vector<std::pair<std::string, Vec3>> out;
        const std::string path =
            "GameLevels/Water_Levels/Water_Level" + std::to_string(game::Game_Scene_Water::currentPiece());
        const auto tmpl = scene().resources().load<engine::Template>(path);
        for (const auto& f : tmpl->meta()["forms"]) {
            const auto& p = f["position"];
            out.emplace_back(
                f["form"].get<std::string>(),
                water()._curLevel->transformPoint({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()}));
        }
        return out;
    }

    static constexpr float kFrame = 1.0f / 60;
    std::filesystem::path dir;
    std::unique_ptr<engine::Runtime> runtime;
};

}  // namespace watertest
