#pragma once
// What a clip is made of, as read from the committed definitions: tracks of notes played on
// instruments, each instrument a stack of layers (oscillator or noise, envelope, filter, motion).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/sound/curve.h"

namespace tools::sound {

enum class Wave { Sine, Triangle, Square, Saw, Pulse, Noise, Crackle };
enum class FilterType { Lowpass, Highpass, Bandpass };
enum class Fade { Curved, Linear, Power };

struct Envelope {
    double attack = 0.002;
    double hold = 0.0;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.01;
    // Exponent of the decay and release slopes; higher falls faster at first.
    double curve = 3.0;
    // Shape of attack and release: Power fades keep the energy of two overlapping noises steady.
    Fade fade = Fade::Curved;
};

struct Filter {
    FilterType type = FilterType::Lowpass;
    Curve cutoff;
    double q = 0.707;
    int stages = 1;
};

struct Motion {
    double rate = 0.0;
    Curve depth;
};

struct Partial {
    double ratio = 1.0;
    double gain = 1.0;
};

struct Layer {
    Wave wave = Wave::Sine;
    // Absolute pitch in Hz; when absent the layer follows the note's pitch times `ratio`.
    std::optional<Curve> frequency;
    Curve ratio{1.0};
    double width = 0.5;
    double density = 0.0;
    std::vector<Partial> partials{{1.0, 1.0}};
    double fmRatio = 0.0;
    Curve fmIndex;
    Motion vibrato;
    Motion tremolo;
    double start = 0.0;
    // Gate length in seconds; absent: the note's own length; `spansLoop`: the whole loop.
    std::optional<double> length;
    bool spansLoop = false;
    double gain = 1.0;
    double pan = 0.0;
    double drive = 0.0;
    Envelope envelope;
    std::optional<Filter> filter;
};

struct Note {
    double at = 0.0;
    double length = 0.0;
    // 0 for an unpitched hit.
    double frequency = 0.0;
    double gain = 1.0;
};

struct Echo {
    double delay = 0.0;
    double feedback = 0.0;
    double mix = 0.0;
};

struct Reverb {
    // Time for the room's echoes to fall by 60 dB.
    double seconds = 1.0;
    double mix = 0.2;
    // Share of the high frequencies each reflection loses.
    double damping = 0.4;
};

struct Track {
    std::vector<Layer> layers;
    std::vector<Note> notes;
    double gain = 1.0;
    double pan = 0.0;
    double legato = 1.0;
    std::optional<Echo> echo;
    std::optional<Reverb> reverb;
};

struct ClipDefinition {
    std::string name;
    double seconds = 0.0;
    uint64_t seed = 1;
    int channels = 1;
    // A looping clip wraps everything that sounds past its end onto its start.
    bool loop = false;
    // Loudness relative to the set's target, in dB, as the player hears it.
    double loudness = 0.0;
    // The volume the game plays the clip at (the music plays at 0.1, the win jingle at 0.3): the
    // clip is made that much louder so that the mix is balanced as it is heard.
    double playedAt = 1.0;
    std::vector<Track> tracks;
};

struct ClipSet {
    int sampleRate = 44100;
    double peakDb = -1.0;
    double loudnessDb = -18.0;
    std::vector<ClipDefinition> clips;
};

}  // namespace tools::sound
