// altrix_levelgen: writes the sky level pieces from the module definitions.
#include <iostream>

#include <CLI/CLI.hpp>

#include "tools/levelgen/generator.h"

// Returns 1 with a message on standard error when loading or writing fails. Bad arguments and help
// requests leave through the parse macro, which returns from here itself.
int main(int argc, char** argv) {
    CLI::App cli{"Generates the sky level pieces Level1..LevelN"};
    std::string definitions, output;
    cli.add_option("--definitions", definitions, "module definitions (JSON)")->required();
    cli.add_option("--output", output, "folder for Level<n>.json")->required();
    CLI11_PARSE(cli, argc, argv);

    std::string error;
    const auto defs = levelgen::loadDefinitions(definitions, error);
    if (!defs) {
        std::cerr << "altrix_levelgen: " << error << '\n';
        return 1;
    }
    // All pieces are generated in memory first, so the output folder is not touched until the last
    // is built.
    if (!levelgen::writePieces(levelgen::generatePieces(*defs), output, error)) {
        std::cerr << "altrix_levelgen: " << error << '\n';
        return 1;
    }
    std::cout << "altrix_levelgen: " << defs->pieces << " pieces in " << output << '\n';
    return 0;
}
