/*
 * Produces the timed notes of a clip in three ways: from written notation, as evenly spaced or
 * eased ticks, or scattered at random from a seed. Notation is cut into tokens, and a running beat
 * count turns each token's length into a start time and checks the bars. Malformed notation throws
 * DefinitionError quoting the offending text. Times are in seconds, and a frequency of 0 marks a
 * note without pitch.
 */
#include "tools/sound/notes.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "tools/sound/definition_error.h"
#include "tools/sound/rng.h"

namespace tools::sound {
namespace {

double parseNumber(std::string_view text, std::string_view token) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "1x" fails, and the negated comparison rejects NaN along
    // with negatives.
    if (error != std::errc() || end != text.data() + text.size() || !(value >= 0.0))
        throw DefinitionError("bad number in note \"" + std::string(token) + "\"");
    return value;
}

// Empty pieces are kept, so a stray separator as in "C4+" yields an empty name that noteFrequency
// rejects.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t begin = 0;
    while (true) {
        const size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end - begin));
        if (end == std::string_view::npos) return parts;
        begin = end + 1;
    }
}

std::vector<std::string_view> tokens(std::string_view text) {
    std::vector<std::string_view> list;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        if (end > i) list.push_back(text.substr(i, end - i));
        i = end;
    }
    return list;
}

// Inverse of the in-out circular easing: the time at which the motion reaches `progress`.
double inOutCircInverse(double progress) {
    // Progress 0.25 gives sqrt(1 - 0.25) / 2 = 0.433; the second half mirrors it, so 0.75 gives
    // 0.567.
    const auto firstHalf = [](double y) { return std::sqrt(1.0 - (1.0 - 2.0 * y) * (1.0 - 2.0 * y)) / 2.0; };
    return progress < 0.5 ? firstHalf(progress) : 1.0 - firstHalf(1.0 - progress);
}

}  // namespace

double noteFrequency(std::string_view name) {
    static constexpr int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const auto fail = [&] { throw DefinitionError("bad pitch \"" + std::string(name) + "\""); };
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') fail();
    int semitone = semitones[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#')
        semitone += 1, ++i;
    else if (name[i] == 'b')
        semitone -= 1, ++i;
    // The length test comes first, so "C#" fails before anything past its end is read.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') fail();
    // A4 gives 12 * 5 + 9 = 69, hence 440 Hz. Cb4 gives 59, the same as B3, because the octave is
    // counted before the accidental.
    const int midi = 12 * (name[i] - '0' + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<Note> parseNotes(std::string_view text, double secondsPerBeat,
                             std::optional<double> beatsPerBar) {
    std::vector<Note> notes;
    double beat = 0.0;
    double barStart = 0.0;
    int bar = 1;
    const auto closeBar = [&] {
        // The tolerance absorbs rounding from summed fractions such as thirds of a beat.
        if (beatsPerBar && std::abs(beat - barStart - *beatsPerBar) > 1e-9)
            throw DefinitionError("bar " + std::to_string(bar) + " holds " + std::to_string(beat - barStart) +
                                  " beats instead of " + std::to_string(*beatsPerBar));
        barStart = beat;
        ++bar;
    };
    for (const std::string_view token : tokens(text)) {
        if (token == "|") {
            closeBar();
            continue;
        }
        const size_t colon = token.find(':');
        if (colon == std::string_view::npos)
            throw DefinitionError("note \"" + std::string(token) + "\" has no length");
        const std::string_view pitch = token.substr(0, colon);
        std::string_view rest = token.substr(colon + 1);
        double gain = 1.0;
        if (const size_t at = rest.find('@'); at != std::string_view::npos) {
            gain = parseNumber(rest.substr(at + 1), token);
            rest = rest.substr(0, at);
        }
        const double beats = parseNumber(rest, token);
        if (beats <= 0.0) throw DefinitionError("note \"" + std::string(token) + "\" has no length");
        const Note base{beat * secondsPerBeat, beats * secondsPerBeat, 0.0, gain};
        // An "x" sounds without pitch, while an "r" adds no note and only moves the beat on.
        if (pitch == "x") {
            notes.push_back(base);
        } else if (pitch != "r") {
            // Notes of a chord share start, length and gain, and the beat advances once for all of
            // them.
            for (const std::string_view name : split(pitch, '+')) {
                Note note = base;
                note.frequency = noteFrequency(name);
                notes.push_back(note);
            }
        }
        beat += beats;
    }
    // Checks a last bar that has no closing "|"; after a trailing "|" the two positions are equal,
    // so it is not checked twice.
    if (beatsPerBar && beat > barStart) closeBar();
    return notes;
}

std::vector<Note> tickNotes(int count, double seconds, Easing easing, double minGap, double length) {
    std::vector<Note> notes;
    for (int i = 0; i < count; ++i) {
        const double progress = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        const double at = seconds * (easing == Easing::InOutCirc ? inOutCircInverse(progress) : progress);
        // The gap is measured from the last tick kept. Five eased ticks over 1 s fall at 0, 0.433,
        // 0.5, 0.567 and 1; with a gap of 0.1 only 0.5 is dropped.
        if (!notes.empty() && at - notes.back().at < minGap) continue;
        notes.push_back({at, length, 0.0, 1.0});
    }
    return notes;
}

std::vector<Note> scatterNotes(const Scatter& scatter, uint64_t seed) {
    Rng rng(seed);
    std::vector<Note> notes;
    for (int i = 0; i < scatter.count; ++i) {
        Note note;
        note.at = rng.range(scatter.from, scatter.to);
        note.length = scatter.length;
        // Drawn even for unpitched notes, so setting a frequency does not shift later draws.
        // Reordering the draws would change the result for a given seed.
        const double spread = rng.unit();
        // Spreads pitch evenly by ratio: 200 to 800 Hz at 0.5 gives 400, not 500.
        if (scatter.lowFrequency > 0.0)
            note.frequency =
                scatter.lowFrequency * std::pow(scatter.highFrequency / scatter.lowFrequency, spread);
        note.gain = rng.range(scatter.lowGain, scatter.highGain);
        notes.push_back(note);
    }
    std::sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.at < b.at; });
    return notes;
}

}  // namespace tools::sound
