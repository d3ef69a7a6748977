#pragma once
// Easing curves: map a tween's normalised time t in [0, 1] to its progress. Every curve starts at
// 0 and ends exactly at 1; the flash curve passes beyond 1 on the way.
namespace engine {

enum class Ease {
    Linear,
    OutQuad,  // the default: fast start, gentle arrival
    InOutCirc,
    Flash,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

float ease(Ease curve, float t);

}  // namespace engine
