#pragma once
// One water piece from its authored order of sections: sand islands and wooden boardwalks over
// the sea, turns, jumps, narrow passages that only the small ball slips through (a small form
// changer before, a normal one after), rail tracks over the water that only the big ball rides
// (its gap swallows the others), sky hazards on islands, water checkpoints after every
// challenge, coins, and the finish island with the finish node contract of the water
// controller. The piece meta carries the guide path, the form changers and the hazards for the
// bot.
#include <string>
#include <vector>

#include "tools/levelgen/nodes.h"
#include "tools/watergen/water_definitions.h"

namespace watergen {

using levelgen::Json;

// The piece numbered `number` (its index in the definitions' levels plus the first number).
Json buildWaterPiece(const WaterDefinitions& defs, int number);

// Every piece in order.
std::vector<Json> buildWaterPieces(const WaterDefinitions& defs);

}  // namespace watergen
