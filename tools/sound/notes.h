#pragma once
// Note sequences: the compact text form of the definitions ("C5:0.5 E5+G5:1 r:1 | x:0.5@0.6")
// and the generated patterns (ticks on an easing curve, random scatters).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/sound/definition.h"

namespace tools::sound {

// Equal temperament with A4 = 440 Hz: "C4", "F#5", "Bb3". Throws DefinitionError.
double noteFrequency(std::string_view name);

// Tokens are PITCH:BEATS[@GAIN]; PITCH is a note, a chord of notes joined by '+', 'x' for an
// unpitched hit or 'r' for a rest. '|' marks a bar line; with beatsPerBar set, every bar must
// add up to it. Throws DefinitionError.
std::vector<Note> parseNotes(std::string_view text, double secondsPerBeat, std::optional<double> beatsPerBar);

enum class Easing { Linear, InOutCirc };

// `count` hits at the moments an eased motion over `seconds` passes count-1 equal steps; hits
// closer than `minGap` to the previous one are dropped (a ratchet blurs into a whirr).
std::vector<Note> tickNotes(int count, double seconds, Easing easing, double minGap, double length);

struct Scatter {
    int count = 0;
    double from = 0.0;
    double to = 0.0;
    double lowFrequency = 0.0;
    double highFrequency = 0.0;
    double lowGain = 1.0;
    double highGain = 1.0;
    double length = 0.1;
};

// Random hits, sorted by time; pitches spread evenly on a log scale.
std::vector<Note> scatterNotes(const Scatter& scatter, uint64_t seed);

}  // namespace tools::sound
