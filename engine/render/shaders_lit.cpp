#include "engine/render/shader_sources.h"

namespace engine::gl {

namespace {

// Per-vertex and per-instance inputs shared by the lit and the shadow depth programs.
constexpr const char* kInstancedInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColour;
layout(location = 8) in vec4 aSecondColour;
layout(location = 9) in vec4 aEmission;
layout(location = 10) in vec4 aPattern;
)";

constexpr const char* kLitVertex = R"(
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec3 vShadowPosition;
flat out vec4 vColour;
flat out vec4 vSecondColour;
flat out vec4 vEmission;
flat out vec4 vPattern;

void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // The cofactor matrix turns normals correctly under non-uniform scale without an inverse.
    mat3 m = mat3(aModel);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 normal = normalize(cofactor * aNormal);
    vWorldPosition = world.xyz;
    vNormal = normal;
    vUv = aUv;
    vShadowPosition = (uShadowMatrix * vec4(world.xyz + normal * uShadowNormalOffset, 1.0)).xyz;
    vColour = aColour;
    vSecondColour = aSecondColour;
    vEmission = aEmission;
    vPattern = aPattern;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(
uniform sampler2D uTexture;
uniform int uTextured;  // 0: plain colour, the texture is not sampled
uniform sampler2DShadow uShadowMap;
uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uLightColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uRim;
uniform vec4 uShadow;  // enabled, strength, texel size, fade distance
uniform vec4 uFog;     // enabled, start, end, unused
uniform vec3 uFogColour;
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec3 vShadowPosition;
flat in vec4 vColour;
flat in vec4 vSecondColour;
flat in vec4 vEmission;
flat in vec4 vPattern;
layout(location = 0) out vec4 fragColour;

// Colours are mixed in linear light; squaring is close enough to sRGB for this look.
vec3 toLinear(vec3 c) { return c * c; }
vec3 toDisplay(vec3 c) { return sqrt(max(c, vec3(0.0))); }

// Square wave of period 1, high on the first half, filtered over the pixel's footprint so the
// edges stay smooth.
float band(float x) {
    float w = min(fwidth(x), 0.25);
    return smoothstep(0.25 - w, 0.25 + w, abs(fract(x - 0.25) - 0.5));
}

float patternWeight(vec2 uv) {
    vec2 p = uv * vPattern.y * 0.5;
    if (vPattern.x < 0.5) return 0.0;
    if (vPattern.x < 1.5) {
        float a = band(p.x);
        float b = band(p.y);
        return a + b - 2.0 * a * b;
    }
    return band(p.x + p.y);
}

// Light reaching the point, 1 lit to 0 in shadow: four bilinear depth comparisons in a rotated
// grid soften the edge over a few texels.
float sunVisibility(float viewDistance) {
    if (uShadow.x < 0.5 || viewDistance >= uShadow.w) return 1.0;
    vec3 p = vShadowPosition;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float t = uShadow.z;
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-1.2, -0.5) * t, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, -1.2) * t, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(1.2, 0.5) * t, p.z));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 1.2) * t, p.z));
    lit *= 0.25;
    float fade = clamp((viewDistance - uShadow.w * 0.8) / (uShadow.w * 0.2), 0.0, 1.0);
    return mix(1.0 - uShadow.y * (1.0 - lit), 1.0, fade);
}

void main() {
    vec4 texel = uTextured == 1 ? texture(uTexture, vUv) : vec4(1.0);
    vec4 base = mix(vColour, vSecondColour, patternWeight(vUv)) * texel;
    vec3 albedo = toLinear(base.rgb);

    vec3 n = normalize(vNormal);
    vec3 toEye = uCameraPosition - vWorldPosition;
    float viewDistance = length(toEye);
    vec3 v = toEye / viewDistance;
    float nDotL = dot(n, uToLight);
    // A slightly wrapped diffuse keeps the terminator soft, as on painted toys.
    float diffuse = clamp((nDotL + 0.15) / 1.15, 0.0, 1.0);
    // Surfaces turned away from the sun are unlit already: no need to look at the shadow map.
    float sun = nDotL > -0.15 ? sunVisibility(viewDistance) : 0.0;
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 h = normalize(uToLight + v);
    float highlight = pow(max(dot(n, h), 0.0), 40.0) * vEmission.w * sun;
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * uRim;

    vec3 light = albedo * (ambient + uLightColour * (diffuse * sun)) + uLightColour * highlight +
                 uSkyAmbient * rim;
    vec3 colour = toDisplay(light) + vEmission.rgb;
    if (uFog.x > 0.5) {
        float fog = clamp((viewDistance - uFog.y) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0);
        colour = mix(colour, uFogColour, fog);
    }
    fragColour = vec4(colour, base.a);
}
)";

constexpr const char* kShadowVertex = R"(
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (aModel * vec4(aPosition, 1.0)); }
)";

constexpr const char* kShadowFragment = R"(
layout(location = 0) out vec4 fragColour;
void main() { fragColour = vec4(1.0); }
)";

}  // namespace

ShaderSource litShader() {
    return {"lit", std::string(kInstancedInputs) + kLitVertex, kLitFragment};
}

ShaderSource shadowDepthShader() {
    return {"shadow depth", std::string(kInstancedInputs) + kShadowVertex, kShadowFragment};
}

std::vector<ShaderSource> allShaders() {
    return {litShader(), shadowDepthShader(), skyShader(), particleShader(), uiShader()};
}

}  // namespace engine::gl
