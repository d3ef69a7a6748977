#pragma once
// What one piece's course is made of: its difficulty, planned length, lane widths, the finale
// and the run of modules (sections) along the centreline, chosen from the definitions with the
// piece's own random stream.
#include <string>
#include <vector>

#include "engine/base/random.h"
#include "tools/levelgen/definitions.h"

namespace levelgen {

struct Section {
    std::string kind;
    float start = 0, end = 0;  // metres along the base curve
    float width = 6;           // lane width, or the tube diameter of pipes
    float offset = 0;          // curve: lateral swing at the middle, signed (+ right)
    float bank = 0;            // curve: roll of the floor toward the inside, degrees
    float rise = 0;            // height change over the section
    float radius = 0;          // half-pipe, pipe, turntable
    float mouth = 0;           // funnel: width at the entry
    float gap = 0;             // gap, crossing: length of the hole 8 m into the section
    float stepRun = 0;         // stairs: run of one step
    bool coins = false;        // a line of coins along the centre
    bool hazardSlot = false;   // a place the props may fill with a hazard
};

struct PiecePlan {
    int number = 1;
    float difficulty = 0;  // 0 at the first piece, 1 at the last
    bool breather = false;
    float length = 150;  // planned centreline length, metres
    float laneWidth = 6;
    float bridgeWidth = 3;
    std::string finale;  // "", "sprint" or "spin"
    // The module right after the opening lane, kept free of hazards and coins: where a piece
    // introduces a course prop (empty: chosen like the others).
    std::string firstModule;
    std::vector<Section> sections;
};

// Difficulty, length, widths and finale of a piece, without the sections.
PiecePlan pieceOutline(const Definitions& defs, int number, engine::Random& rng);

// Fills `plan.sections` to cover [0, baseLength]: an opening lane, modules, the finale and a
// closing lane straight into the next gate.
void planSections(const Definitions& defs, PiecePlan& plan, float baseLength, engine::Random& rng);

}  // namespace levelgen
