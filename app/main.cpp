// altrix: the game executable.
#include <iostream>

#include <CLI/CLI.hpp>

#include "engine/app/options.h"
#include "engine/app/runtime.h"

int main(int argc, char** argv) {
    CLI::App cli{"Altrix: roll the ball along the floating courses"};
    engine::RunOptions options;
    engine::addRunOptions(cli, options);
    CLI11_PARSE(cli, argc, argv);

    std::string error;
    auto runtime = engine::Runtime::create(options, error);
    if (!runtime) {
        std::cerr << "altrix: " << error << '\n';
        return 2;
    }
    return runtime->run();
}
