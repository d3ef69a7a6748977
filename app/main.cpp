// altrix: the game executable.
#include <filesystem>
#include <iostream>
#include <system_error>

#include <CLI/CLI.hpp>

#include "engine/app/options.h"
#include "engine/app/runtime.h"
#include "engine/app/test_scene.h"
#include "engine/scene/resources.h"
#include "game/boot/GameBoot.h"
#include "game/bot/AutoPlay.h"
#include "game/core/GameRoot_Taye.h"
#include "sdk/analytics/KxGameAnalytics.h"

namespace {

// The executable's data lies beside it: "<prefix>/bin/altrix" reads "<prefix>/share/altrix",
// where `cmake --install` puts the hand-made assets, the generated ones and the native SDK
// stand-in; the build tree lays out the same folder, as links, beside its "app/".
std::filesystem::path dataFolder(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv0, ec);
    return self.parent_path().parent_path() / "share" / "altrix";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Altrix: roll the ball along the floating courses"};
    engine::RunOptions options;
    engine::addRunOptions(cli, options);
    int autoplay = 0;
    bool validateLevels = false;
    cli.add_option("--autoplay", autoplay, "let the bot play this many levels, one line per level");
    cli.add_flag("--validate-levels", validateLevels,
                 "let the bot play every piece of a course once and print a table");
    std::string courseName;
    cli.add_option("--course", courseName,
                   "the course the bot plays: sky (the default of --validate-levels) or water")
        ->check(CLI::IsMember({"sky", "water"}));
    CLI11_PARSE(cli, argc, argv);
    std::optional<game::bot::Course> course;
    if (!courseName.empty()) game::bot::parseCourse(courseName, course.emplace());

    const std::filesystem::path data = dataFolder(argv[0]);
    const std::filesystem::path assets = data / "assets";
    const std::filesystem::path generated = data / "generated";
    if (!std::filesystem::is_directory(assets)) {
        std::cerr << "altrix: no assets at " << assets.string() << '\n';
        return 2;
    }
    std::string error;
    auto runtime = engine::Runtime::create(options, error);
    if (!runtime) {
        std::cerr << "altrix: " << error << '\n';
        return 2;
    }
    if (options.scene == "test") {
        runtime->scene().resources().addRoot(assets);
        runtime->scene().resources().addRoot(generated);
        engine::buildTestScene(runtime->scene());
        return runtime->run();
    }
    if (!game::bootGame(*runtime, assets, generated, (data / "java" / "native-sdk-standin.jar").string())) {
        std::cerr << "altrix: the game cannot start\n";
        return 3;
    }
    if (!options.replay.empty()) return runtime->run();
    if (validateLevels)
        return game::bot::validateLevels(*runtime, std::cout, course.value_or(game::bot::Course::Sky));
    if (autoplay > 0) {
        game::bot::runAutoplay(*runtime, autoplay, std::cout, course);
        KxGameAnalytics::logQueuedAtExit();
        return 0;
    }
    // A game that could not start ends instead of showing an empty screen (a headless run without
    // a frame or time limit runs no frame at all).
    const bool limited = !options.headless || options.frames || options.seconds;
    const int exitCode =
        limited ? runtime->run([] { return game::GameRoot_Taye::StartFailed; }) : runtime->run();
    KxGameAnalytics::logQueuedAtExit();
    return game::GameRoot_Taye::StartFailed ? 3 : exitCode;
}
