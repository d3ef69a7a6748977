#pragma once
// The committed module definitions the level generator builds every sky piece from: the module
// kinds with their weights, first piece and sizes, the finales, the difficulty ramp, the height
// waves of the ring of start poses and the palette.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace levelgen {

struct Range {
    float min = 0, max = 0;
};

struct ModuleDef {
    std::string kind;
    float weight = 1;
    int minPiece = 1;
    Range length;
    Range offset;  // curve: lateral swing
    float bank = 0;
    Range rise;                          // ramp: height change
    float stepRun = 2, stepDrop = 0.3f;  // stairs: one step
    float radius = 0;
    float mouth = 0;
    Range gap;
    float drop = 0;
};

struct FinaleDef {
    std::string kind;  // "sprint" or "spin"
    int minPiece = 1;
    int every = 4;
    int phase = 0;
    float length = 26;
    float radius = 2.4f;
};

struct HeightWave {
    int cycles = 1;  // waves around the whole ring
    float amplitude = 0;
    float phase = 0;
};

struct RampDef {
    float openingLength = 320, shortLength = 150, longLength = 400;
    float wideLane = 7, narrowLane = 4.2f;
    float wideBridge = 3.6f, narrowBridge = 2.6f;
    int breatherEvery = 10;
};

struct Palette {
    std::vector<std::string> tiles;
    std::string tileSecond;
    std::vector<std::string> rails;
    std::string gateGlow, pipe, cloud, grass;
    std::vector<std::string> rock;
};

struct Definitions {
    uint32_t seed = 1;
    int pieces = 150;
    std::vector<HeightWave> heightWaves;
    RampDef ramp;
    std::vector<ModuleDef> modules;
    std::vector<FinaleDef> finales;
    Palette palette;

    const ModuleDef* module(const std::string& kind) const;
};

// Reads the definitions; nullopt with `error` naming the faulty member.
std::optional<Definitions> parseDefinitions(const nlohmann::json& json, std::string& error);
std::optional<Definitions> loadDefinitions(const std::string& file, std::string& error);

}  // namespace levelgen
