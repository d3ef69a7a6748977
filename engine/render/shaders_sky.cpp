#include "engine/render/shader_sources.h"

namespace engine::gl {

namespace {

// One triangle that covers the screen, at the far plane; the view ray of each corner is the
// camera's forward plus its scaled right and up, which interpolate exactly across the screen.
constexpr const char* kSkyVertex = R"(
uniform vec3 uForward;
uniform vec3 uRight;  // scaled by tan(fov / 2) * aspect
uniform vec3 uUp;     // scaled by tan(fov / 2)
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vDirection = uForward + p.x * uRight + p.y * uUp;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uSharpness;
uniform float uStars;
uniform samplerCube uCubeMap;
in vec3 vDirection;
layout(location = 0) out vec4 fragColour;

float hash(vec3 p) {
    p = fract(p * vec3(0.1031, 0.1030, 0.0973));
    p += dot(p, p.yxz + 33.33);
    return fract((p.x + p.y) * p.z);
}

// Stars on a grid of cells round the sky: some cells hold one small dot at a hashed spot.
float starLight(vec3 d) {
    vec3 q = d * 90.0;
    vec3 cell = floor(q);
    float present = step(1.0 - 0.25 * uStars, hash(cell));
    vec3 spot = cell + 0.2 + 0.6 * vec3(hash(cell + 1.7), hash(cell + 3.1), hash(cell + 5.3));
    float r = length(q - spot);
    float w = fwidth(r) + 0.02;
    float size = 0.06 + 0.12 * hash(cell + 7.9);
    float brightness = 0.5 + 0.5 * hash(cell + 9.4);
    return present * brightness * (1.0 - smoothstep(size - w, size + w, r)) * smoothstep(0.02, 0.25, d.y);
}

void main() {
    vec3 d = normalize(vDirection);
#ifdef CUBE_MAP
    vec3 colour = texture(uCubeMap, d).rgb;
#else
    float k = 1.0 / max(uSharpness, 0.01);
    vec3 towards = d.y >= 0.0 ? uTop : uBottom;
    vec3 colour = mix(uHorizon, towards, pow(abs(d.y), k));
#ifdef STARS
    colour += vec3(starLight(d)) * uStars;
#endif
#endif
    // A touch of noise keeps wide gradients from banding in 8 bits.
    float dither = (hash(vec3(gl_FragCoord.xy, 1.0)) - 0.5) / 255.0;
    fragColour = vec4(colour + dither, 1.0);
}
)";

}  // namespace

// Variants: STARS adds the night sky's stars to the gradient; CUBE_MAP samples six images instead.
ShaderSource skyShader(SkyVariant variant) {
    switch (variant) {
        case SkyVariant::StarryGradient:
            return {"sky STARS", kSkyVertex, kSkyFragment, {"STARS"}};
        case SkyVariant::CubeMap:
            return {"sky CUBE_MAP", kSkyVertex, kSkyFragment, {"CUBE_MAP"}};
        case SkyVariant::Gradient:
            break;
    }
    return {"sky", kSkyVertex, kSkyFragment, {}};
}

}  // namespace engine::gl
