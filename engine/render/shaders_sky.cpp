#include <string>
#include <utility>

#include "engine/render/shader_sources.h"

namespace engine::gl {

namespace {

// Per-pixel skies (stars, cube maps) draw one triangle that covers the screen, at the far plane;
// the view ray of each corner is the camera's forward plus its scaled right and up, which
// interpolate exactly across the screen.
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

// The plain gradient is worked out at the corners of a grid over the screen and interpolated:
// a full-screen pass on a software rasteriser costs per pixel, and the gradient is smooth
// enough that the grid cannot be seen.
constexpr const char* kGradientVertex = R"(
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uSharpness;
out vec3 vColour;
void main() {
    int cell = gl_VertexID / 6;
    int corner = gl_VertexID - cell * 6;  // two triangles: 0 1 2, 0 2 3 of the cell's corners
    int k = corner == 3 ? 0 : corner == 4 ? 2 : corner == 5 ? 3 : corner;
    vec2 offset = vec2(float(k == 1 || k == 2), float(k >= 2));
    vec2 p = (vec2(float(cell % GRID_COLUMNS), float(cell / GRID_COLUMNS)) + offset) /
             vec2(GRID_COLUMNS, GRID_ROWS) * 2.0 - 1.0;
    vec3 d = normalize(uForward + p.x * uRight + p.y * uUp);
    float k2 = 1.0 / max(uSharpness, 0.01);
    vColour = mix(uHorizon, d.y >= 0.0 ? uTop : uBottom, pow(abs(d.y), k2));
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

constexpr const char* kGradientFragment = R"(
in vec3 vColour;
layout(location = 0) out vec4 fragColour;
void main() {
    // A touch of noise keeps wide gradients from banding in 8 bits.
    float dither = (fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5) / 255.0;
    fragColour = vec4(vColour + dither, 1.0);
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

// Variants: the plain gradient on a grid; STARS adds the night sky's stars to a per-pixel
// gradient; CUBE_MAP samples six images instead.
ShaderSource skyShader(SkyVariant variant) {
    switch (variant) {
        case SkyVariant::StarryGradient:
            return {"sky STARS", kSkyVertex, kSkyFragment, {"STARS"}};
        case SkyVariant::CubeMap:
            return {"sky CUBE_MAP", kSkyVertex, kSkyFragment, {"CUBE_MAP"}};
        case SkyVariant::Gradient:
            break;
    }
    std::string vertex = kGradientVertex;
    for (const auto& [name, value] : {std::pair{std::string("GRID_COLUMNS"), kSkyGridColumns},
                                      std::pair{std::string("GRID_ROWS"), kSkyGridRows}}) {
        for (std::size_t at = vertex.find(name); at != std::string::npos; at = vertex.find(name))
            vertex.replace(at, name.size(), std::to_string(value));
    }
    return {"sky", vertex, kGradientFragment, {}};
}

}  // namespace engine::gl
