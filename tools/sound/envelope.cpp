/*
 * Turns an attack, hold, decay, sustain and release description into a level for one moment of an
 * event. Until the gate ends the stages are walked in order; after it, the level held at the gate
 * is scaled by a curve that falls from 1, so a note cut short in its attack fades without a jump.
 * Nothing is stored between calls, so times may be asked for in any order.
 */
#include "tools/sound/envelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools::sound {
namespace {

double rise(Fade fade, double u) {
    return fade == Fade::Power ? std::sin(u * std::numbers::pi / 2.0) : u;
}

double fall(const Envelope& envelope, double u) {
    switch (envelope.fade) {
        case Fade::Power:
            return std::cos(u * std::numbers::pi / 2.0);
        case Fade::Linear:
            return 1.0 - u;
        case Fade::Curved:
            break;
    }
    return std::pow(1.0 - u, envelope.curve);
}

// The level while the gate is held.
double heldLevel(const Envelope& envelope, double t) {
    // The strict comparison skips a stage of zero length, so its division by zero is never
    // reached.
    if (t < envelope.attack) return rise(envelope.fade, t / envelope.attack);
    t -= envelope.attack;
    if (t < envelope.hold) return 1.0;
    t -= envelope.hold;
    if (t < envelope.decay) {
        const double u = t / envelope.decay;
        // With sustain 0.5 and curve 2, halfway through the decay gives 0.5 + 0.5 * 0.25 = 0.625.
        return envelope.sustain + (1.0 - envelope.sustain) * std::pow(1.0 - u, envelope.curve);
    }
    return envelope.sustain;
}

}  // namespace

double envelopeLevel(const Envelope& envelope, double t, double gate) {
    if (t < 0.0) return 0.0;
    if (t < gate) return heldLevel(envelope, t);
    if (envelope.release <= 0.0) return 0.0;
    const double u = (t - gate) / envelope.release;
    return u >= 1.0 ? 0.0 : heldLevel(envelope, gate) * fall(envelope, u);
}

double envelopeEnd(const Envelope& envelope, double gate) {
    if (envelope.sustain <= 0.0) {
        const double silentAt = envelope.attack + envelope.hold + envelope.decay;
        // With zero sustain, the event can end before its gate: attack 0.01, decay 0.2 and gate 1
        // end at 0.21.
        if (silentAt < gate) return silentAt;
    }
    return gate + envelope.release;
}

}  // namespace tools::sound
