/*
 * Renders a clip definition into samples. Each note of a track strikes each of the track's layers
 * into a buffer of the track's own, which then gets its echo and reverb and is added to the mix. A
 * one-shot clip is cut at its length with a short fade, while a loop is rendered on until its
 * tails die away and then folded back onto its length. Levelling comes last, since it has to
 * measure the finished mix.
 */
#include "tools/sound/clip_renderer.h"

#include <algorithm>
#include <cmath>

#include "tools/sound/envelope.h"
#include "tools/sound/loudness.h"
#include "tools/sound/reverb.h"
#include "tools/sound/rng.h"
#include "tools/sound/voice.h"

namespace tools::sound {
namespace {

constexpr double maxTailSeconds = 30.0;

// Rounds a rate to a whole number of cycles per loop, so that a steady tone lines up with
// itself where the loop's end is laid over its start.
double wholeCycles(double hz, double loopSeconds) {
    // A rate of zero stays zero, so motion that is off is not switched on by the rounding.
    if (hz <= 0.0) return hz;
    // Over a 2 s loop 5.3 Hz makes 10.6 cycles, which round to 11 and give 5.5 Hz. The lower bound
    // of one cycle keeps slow rates from rounding to a standstill.
    return std::max(1.0, std::round(hz * loopSeconds)) / loopSeconds;
}

// Works on its own copy, so the definition keeps the rates as written and the result holds for
// this one note and loop length.
Layer alignToLoop(Layer layer, double noteFrequency, double loopSeconds) {
    layer.tremolo.rate = wholeCycles(layer.tremolo.rate, loopSeconds);
    layer.vibrato.rate = wholeCycles(layer.vibrato.rate, loopSeconds);
    const bool steadyPitch = layer.frequency ? layer.frequency->isConstant() : layer.ratio.isConstant();
    const double base = layer.frequency ? layer.frequency->first() : noteFrequency * layer.ratio.first();
    // A gliding pitch has no single rate to round. The test on `base` also covers unpitched notes
    // and keeps the divisions below away from zero.
    if (!steadyPitch || base <= 0.0) return layer;
    // Ratios are multiplied by the pitch later, so the rounded rate is divided by it again. Each
    // partial is rounded by itself, because each has to close at the seam.
    for (Partial& partial : layer.partials)
        partial.ratio = wholeCycles(base * partial.ratio, loopSeconds) / base;
    if (layer.fmRatio > 0.0) layer.fmRatio = wholeCycles(base * layer.fmRatio, loopSeconds) / base;
    return layer;
}

// The loop span wins over the layer's own length, and that over the note's. Legato scales just the
// last: a 0.5 s note at 0.9 is held for 0.45 s.
double gateOf(const Layer& layer, const Note& note, const Track& track, double clipSeconds) {
    if (layer.spansLoop) return clipSeconds;
    if (layer.length) return *layer.length;
    return note.length * track.legato;
}

// How long after the clip's start anything of the track still sounds, echoes included.
double soundingUntil(const Track& track, double clipSeconds) {
    double until = 0.0;
    for (const Note& note : track.notes)
        for (const Layer& layer : track.layers)
            until = std::max(until, note.at + layer.start +
                                        envelopeEnd(layer.envelope, gateOf(layer, note, track, clipSeconds)));
    // Counts the repeats until the feedback has brought the echo down to a ten-thousandth: at 0.5
    // that takes 14 delays. Without feedback there is a single repeat, and the logarithm of zero
    // is avoided.
    if (track.echo && track.echo->mix > 0.0 && track.echo->feedback > 0.0)
        until += track.echo->delay * std::ceil(std::log(1e-4) / std::log(track.echo->feedback));
    else if (track.echo && track.echo->mix > 0.0)
        until += track.echo->delay;
    if (track.reverb) until += track.reverb->seconds * 1.5;
    return until;
}

void applyEcho(const Echo& echo, Audio& audio) {
    // Whole frames times the channel count, so that stepping back by `delay` lands on the same
    // channel: 0.1 s of stereo at 44100 Hz is 8820 samples.
    const auto delay = static_cast<size_t>(std::lround(echo.delay * audio.sampleRate)) * audio.channels;
    // An echo that would start after the buffer's end adds nothing, and a delay of zero would read
    // the very sample being written.
    if (delay == 0 || delay >= audio.samples.size()) return;
    std::vector<float> wet(audio.samples.size(), 0.0f);
    // Has to run forwards, because each sample reads the wet signal one delay earlier. The first
    // repeat comes at full level, the second times the feedback, the third times its square.
    for (size_t i = delay; i < wet.size(); ++i)
        wet[i] = audio.samples[i - delay] + static_cast<float>(echo.feedback) * wet[i - delay];
    for (size_t i = 0; i < wet.size(); ++i) audio.samples[i] += static_cast<float>(echo.mix) * wet[i];
}

// A short fade keeps the cut at the end of a one-shot clip from clicking.
void fadeOutEnd(Audio& audio) {
    // 5 ms, or 220 frames at 44100 Hz; a shorter clip fades over its whole length.
    const size_t frames = std::min(audio.frames(), static_cast<size_t>(audio.sampleRate / 200));
    for (size_t i = 0; i < frames; ++i) {
        const size_t frame = audio.frames() - frames + i;
        // The gain reaches exactly zero on the last frame.
        const auto gain = static_cast<float>(1.0 - static_cast<double>(i + 1) / frames);
        for (int channel = 0; channel < audio.channels; ++channel) audio.at(frame, channel) *= gain;
    }
}

}  // namespace

Audio renderClip(const ClipDefinition& clip, int sampleRate) {
    const auto frames = static_cast<size_t>(std::llround(clip.seconds * sampleRate));
    double until = clip.seconds;
    if (clip.loop)
        for (const Track& track : clip.tracks) until = std::max(until, soundingUntil(track, clip.seconds));
    // Long echo chains would ask for minutes of tail; past this they are far below hearing.
    until = std::min(until, clip.seconds + maxTailSeconds);
    // One frame more than the rounded-up length, so the tail is not cut short by rounding.
    const auto renderFrames = clip.loop ? static_cast<size_t>(std::ceil(until * sampleRate)) + 1 : frames;

    Audio mix(clip.channels, sampleRate, renderFrames);
    for (size_t t = 0; t < clip.tracks.size(); ++t) {
        const Track& track = clip.tracks[t];
        // A buffer per track keeps its echo and reverb off the other tracks.
        Audio part(clip.channels, sampleRate, renderFrames);
        for (size_t n = 0; n < track.notes.size(); ++n) {
            const Note& note = track.notes[n];
            for (size_t l = 0; l < track.layers.size(); ++l) {
                const Layer& original = track.layers[l];
                // Layers that do not span the loop keep their exact pitch, as they fade out by
                // themselves and have no seam to meet.
                const Layer layer = clip.loop && original.spansLoop
                                        ? alignToLoop(original, note.frequency, clip.seconds)
                                        : original;
                // The seed comes from the clip's seed and the places of track, note and layer, so
                // notes added at the end leave the seeds of the earlier ones alone.
                renderStrike({layer, note, gateOf(layer, note, track, clip.seconds), track.gain, track.pan,
                              Rng::derive(clip.seed, t + 1, n + 1, l + 1)},
                             part);
            }
        }
        // Echo before reverb, so that the repeats sound in the room too.
        if (track.echo) applyEcho(*track.echo, part);
        if (track.reverb) applyReverb(*track.reverb, part);
        for (size_t i = 0; i < part.samples.size(); ++i) mix.samples[i] += part.samples[i];
    }

    if (!clip.loop) {
        fadeOutEnd(mix);
        return mix;
    }
    Audio looped(clip.channels, sampleRate, frames);
    // The remainder lets a tail longer than the loop go round several times: with a loop of 88200
    // frames, frames 88200 and 176400 both land on frame 0.
    for (size_t frame = 0; frame < mix.frames(); ++frame)
        for (int channel = 0; channel < clip.channels; ++channel)
            looped.at(frame % frames, channel) += mix.at(frame, channel);
    return looped;
}

Audio makeClip(const ClipDefinition& clip, const ClipSet& set) {
    Audio audio = renderClip(clip, set.sampleRate);
    // Heard at its played volume, the clip meets the set's loudness (plus its own offset).
    const double heardDb = 20.0 * std::log10(clip.playedAt);
    // A clip played at 0.1 is heard 20 dB lower, so a set target of -18 dB becomes +2 dB here,
    // still subject to the peak limit. `playedAt` must be above zero for the logarithm.
    normalise(audio, set.loudnessDb + clip.loudness - heardDb, set.peakDb, clip.loop);
    return audio;
}

}  // namespace tools::sound
