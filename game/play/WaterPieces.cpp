/*
 * Wraps the water level counter: with 5 levels, counter 6 gives piece 2 again.
 */
#include "game/play/WaterPieces.h"

namespace game::WaterPieces {

int piece(int gamePass, int maxGamePass) {
    const int r = (gamePass - 1) % maxGamePass;
    return (r < 0 ? r + maxGamePass : r) + 2;
}

}  // namespace game::WaterPieces
