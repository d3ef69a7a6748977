// altrix: the game executable.
#include <iostream>

#include <CLI/CLI.hpp>

#include "engine/app/options.h"
#include "engine/app/runtime.h"
#include "engine/app/test_scene.h"
#include "engine/platform/platform.h"
#include "engine/scene/resources.h"
#include "engine/scene/registry.h"
#include "game/bot/AutoPlay.h"
#include "game/core/Register.h"
#include "game/play/Register.h"
#include "game/props/Register.h"
#include "game/ui/RegisterUi.h"
#include "sdk/ads/KxAds.h"
#include "sdk/analytics/KxGameAnalytics.h"
#include "sdk/core/KxDeploymentSettings.h"
#include "sdk/core/KxSdk.h"

int main(int argc, char** argv) {
    CLI::App cli{"Altrix: roll the ball along the floating courses"};
    engine::RunOptions options;
    engine::addRunOptions(cli, options);
    int autoplay = 0;
    bool validateLevels = false;
    cli.add_option("--autoplay", autoplay, "let the bot play this many levels, one line per level");
    cli.add_flag("--validate-levels", validateLevels, "let the bot play every sky piece once and print a table");
    CLI11_PARSE(cli, argc, argv);

    std::string error;
    auto runtime = engine::Runtime::create(options, error);
    if (!runtime) {
        std::cerr << "altrix: " << error << '\n';
        return 2;
    }
    engine::Scene& scene = runtime->scene();
    scene.resources().addRoot(ALTRIX_ASSET_ROOT);
    scene.resources().addRoot(ALTRIX_GENERATED_ASSET_ROOT);

    if (options.scene == "test") {
        engine::buildTestScene(scene);
        return runtime->run();
    }
    KxSdk::install(scene, {*engine::parsePlatform(options.platform), options.config});
    KxDeploymentSettings::load(runtime->dataFolder());
    KxGameAnalytics::install();
    KxAds::install();
    engine::ComponentRegistry& registry = engine::ComponentRegistry::shared();
    game::registerCoreComponents(registry);
    game::registerPlayComponents(registry);
    game::registerPropComponents(registry);
    game::registerUiPanels(registry);
    if (!scene.loadScene("Scenes/Start")) {
        std::cerr << "altrix: the start scene cannot be loaded\n";
        return 3;
    }
    if (validateLevels) return game::bot::validateLevels(*runtime, std::cout);
    if (autoplay > 0) {
        game::bot::runAutoplay(*runtime, autoplay, std::cout);
        return 0;
    }
    return runtime->run();
}
