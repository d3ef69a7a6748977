#pragma once
// Numbering of the water level pieces: the water level counter g runs on for ever, the course has
// M levels and uses the pieces numbered 2 to M + 1, so g = 1 plays piece 2 and g = M piece M + 1.
namespace game::WaterPieces {

// ((g - 1) mod M) + 2; counters below 1 wrap the same way.
int piece(int gamePass, int maxGamePass);

}  // namespace game::WaterPieces
