/*
 * Turns an endless level counter into piece numbers from 1 up, through one remainder helper that
 * needs a positive modulus.
 */
#include "game/play/SkyPieces.h"

namespace game::SkyPieces {
namespace {

int floorMod(int value, int modulus) {
    const int r = value % modulus;
    // C++ remainders take the dividend's sign: counter 0 with 5 pieces gives -1, raised to 4, so
    // current returns 5.
    return r < 0 ? r + modulus : r;
}

}  // namespace

int current(int gamePass, int maxGamePass) {
    return floorMod(gamePass - 1, maxGamePass) + 1;
}
int next(int gamePass, int maxGamePass) {
    return floorMod(gamePass, maxGamePass) + 1;
}
int afterWin(int gamePass, int maxGamePass) {
    return floorMod(gamePass + 1, maxGamePass) + 1;
}
int wrapCounter(int gamePass, int maxGamePass) {
    return gamePass >= 1 ? gamePass : current(gamePass, maxGamePass);
}

}  // namespace game::SkyPieces
