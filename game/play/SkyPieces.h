#pragma once
// Numbering of the sky level pieces: the level counter g runs on for ever and the piece numbers
// wrap after the number of pieces M. Counters below 1 wrap the same way (a plain remainder of a
// negative number would name a piece that does not exist).
namespace game::SkyPieces {

// ((g - 1) mod M) + 1
int current(int gamePass, int maxGamePass);
// (g mod M) + 1
int next(int gamePass, int maxGamePass);
// ((g + 1) mod M) + 1: the piece loaded as the new next piece at a win.
int afterWin(int gamePass, int maxGamePass);
// A level counter below 1 brought into 1..M; others are kept.
int wrapCounter(int gamePass, int maxGamePass);

}  // namespace game::SkyPieces
