// altrix_watergen: writes the water level pieces from their definitions.
#include <iostream>

#include <CLI/CLI.hpp>

#include "tools/levelgen/generator.h"
#include "tools/watergen/water_piece.h"

int main(int argc, char** argv) {
    CLI::App cli{"Generates the water level pieces Water_Level2..Water_Level16"};
    std::string definitions, output;
    cli.add_option("--definitions", definitions, "water definitions (JSON)")->required();
    cli.add_option("--output", output, "folder for Water_Level<n>.json")->required();
    CLI11_PARSE(cli, argc, argv);

    // Shared by both steps: whichever fails leaves its message here for the line printed to
    // stderr.
    std::string error;
    const auto defs = watergen::loadWaterDefinitions(definitions, error);
    if (!defs) {
        std::cerr << "altrix_watergen: " << error << '\n';
        return 1;
    }
    // Pieces are built only from definitions that loaded completely, and a failed write ends with
    // status 1 before the success line is printed.
    if (!levelgen::writePieces(watergen::buildWaterPieces(*defs), output, error)) {
        std::cerr << "altrix_watergen: " << error << '\n';
        return 1;
    }
    // The count is the number of authored section lists in the definitions.
    std::cout << "altrix_watergen: " << defs->levels.size() << " pieces in " << output << '\n';
    return 0;
}
