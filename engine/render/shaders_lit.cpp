#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/shader_sources.h"

namespace engine::gl {

namespace {

// Per-vertex and per-instance inputs shared by the lit and the shadow depth programs.
constexpr const char* kInstancedInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
)";

// Software rasterisers set up every interpolated value of every triangle on one thread, so the
// vertex stage hands on little: world position and normal with the uv packed in their fourth
// components, and the instance's number; materials come from a uniform block. The shadow-map
// position is an affine function of the world position, so it interpolates exactly: worked out
// per vertex it spares each pixel a matrix product (pixels, not triangles, are what cost once a
// course reaches the driver as a few dozen instanced draws).
constexpr const char* kLitVertex = R"(
uniform mat4 uViewProjection;
out vec4 vWorldU;
out vec4 vNormalV;
flat out int vInstance;
#ifdef SHADOWS
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vShadowPosition;
#endif

void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // The cofactor matrix turns normals correctly under non-uniform scale without an inverse.
    mat3 m = mat3(aModel);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vWorldU = vec4(world.xyz, aUv.x);
    vNormalV = vec4(cofactor * aNormal, aUv.y);
    vInstance = gl_InstanceID;
#ifdef SHADOWS
    // Pushed off the surface along its normal, so that it does not shadow itself.
    vec3 lifted = world.xyz + normalize(vNormalV.xyz) * uShadowNormalOffset;
    vShadowPosition = (uShadowMatrix * vec4(lifted, 1.0)).xyz;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Variants: TEXTURED samples the material's texture, SHADOWS looks up the sun's shadow map. The
// checker or stripe pattern is a branch instead: every instance of a batch has one or none (see
// DrawBatch), so the pixels shaded together take the same side, and a program fewer per variant
// spares the driver one to two megabytes.
constexpr const char* kLitFragment = R"(
struct Material {
    vec4 colour;
    vec4 secondColour;
    vec4 emission;  // rgb, specular strength
    vec4 pattern;   // mode (1 checker, 2 stripes), scale
};
layout(std140) uniform Materials { Material uMaterials[MAX_INSTANCES]; };
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uLightColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uRim;
uniform vec3 uShadow;  // strength, texel size, distance
uniform vec4 uFog;     // 1 on or 0 off, start, end, unused
uniform vec3 uFogColour;
in vec4 vWorldU;
in vec4 vNormalV;
flat in int vInstance;
#ifdef SHADOWS
in vec3 vShadowPosition;
#endif
layout(location = 0) out vec4 fragColour;

// Colours are mixed in linear light; squaring is close enough to sRGB for this look.
vec3 toLinear(vec3 c) { return c * c; }
vec3 toDisplay(vec3 c) { return sqrt(max(c, vec3(0.0))); }
// x to the 40th by squaring: six products where pow takes a logarithm and an exponential.
float power40(float x) {
    float x2 = x * x;
    float x8 = x2 * x2 * x2 * x2;
    float x32 = x8 * x8 * x8 * x8;
    return x32 * x8;
}

// Square wave of period 1, high on the first half, filtered over the pixel's footprint so the
// edges stay smooth.
float band(float x) {
    float w = min(fwidth(x), 0.25);
    return smoothstep(0.25 - w, 0.25 + w, abs(fract(x - 0.25) - 0.5));
}

float patternWeight(vec2 uv, vec4 pattern) {
    vec2 p = uv * pattern.y * 0.5;
    float a = band(p.x);
    float b = band(p.y);
    float checker = a + b - 2.0 * a * b;
    float stripes = band(p.x + p.y);
    return mix(checker, stripes, step(1.5, pattern.x));
}

#ifdef SHADOWS
// Light reaching the point, 1 lit to 0 in shadow: two bilinear depth comparisons a texel apart
// soften the edge over a few texels (each lookup is dear on software GL). The pair turns from
// pixel to pixel by a screen-space noise, so the edge melts into a fine grain instead of showing
// the map's texel steps as teeth. The map covers the whole view out to the shadow distance,
// where the shadows fade out.
float sunVisibility(float viewDistance) {
    vec3 p = vShadowPosition;
    float t = uShadow.y;
    float noise = fract(52.9829 * fract(dot(gl_FragCoord.xy, vec2(0.06711, 0.00584))));
    vec2 spread = (vec2(noise, fract(noise * 1.618)) - 0.5) * (2.2 * t);
    float lit = texture(uShadowMap, vec3(p.xy + spread, p.z));
    lit += texture(uShadowMap, vec3(p.xy - spread, p.z));
    lit *= 0.5;
    float fade = clamp((viewDistance - uShadow.z * 0.8) / (uShadow.z * 0.2), 0.0, 1.0);
    return mix(1.0 - uShadow.x * (1.0 - lit), 1.0, fade);
}
#endif

void main() {
    Material material = uMaterials[vInstance];
    vec3 world = vWorldU.xyz;
    vec2 uv = vec2(vWorldU.w, vNormalV.w);
    vec4 base = material.colour;
    if (material.pattern.x > 0.5)
        base = mix(base, material.secondColour, patternWeight(uv, material.pattern));
#ifdef TEXTURED
    base *= texture(uTexture, uv);
#endif
    vec3 albedo = toLinear(base.rgb);

    vec3 n = normalize(vNormalV.xyz);
    vec3 toEye = uCameraPosition - world;
    float viewDistance = length(toEye);
    vec3 v = toEye / viewDistance;
    float nDotL = dot(n, uToLight);
    // A slightly wrapped diffuse keeps the terminator soft, as on painted toys.
    float diffuse = clamp((nDotL + 0.15) / 1.15, 0.0, 1.0);
    float sun = step(-0.15, nDotL);
#ifdef SHADOWS
    sun *= sunVisibility(viewDistance);
#endif
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 h = normalize(uToLight + v);
    float highlight = power40(max(dot(n, h), 0.0)) * material.emission.w * sun;
    float edge = 1.0 - max(dot(n, v), 0.0);
    float rim = edge * edge * edge * uRim;

    vec3 light = albedo * (ambient + uLightColour * (diffuse * sun)) + uLightColour * highlight +
                 uSkyAmbient * rim;
    vec3 colour = toDisplay(light) + material.emission.rgb;
    float fog = clamp((viewDistance - uFog.y) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0) * uFog.x;
    fragColour = vec4(mix(colour, uFogColour, fog), base.a);
}
)";

constexpr const char* kShadowVertex = R"(
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (aModel * vec4(aPosition, 1.0)); }
)";

// Depth only: no colour leaves the shader, so the rasteriser can skip shading altogether.
constexpr const char* kShadowFragment = R"(
void main() {}
)";

}  // namespace

ShaderSource litShader(LitVariant variant) {
    std::string fragment = kLitFragment;
    const std::string marker = "MAX_INSTANCES";
    fragment.replace(fragment.find(marker), marker.size(), std::to_string(kMaxInstancesPerDraw));
    ShaderSource source{"lit", std::string(kInstancedInputs) + kLitVertex, fragment, {}};
    if (variant.textured) source.defines.push_back("TEXTURED");
    if (variant.shadows) source.defines.push_back("SHADOWS");
    for (const std::string& define : source.defines) source.name += " " + define;
    return source;
}

ShaderSource shadowDepthShader() {
    return {"shadow depth", std::string(kInstancedInputs) + kShadowVertex, kShadowFragment, {}};
}

std::vector<ShaderSource> allShaders() {
    std::vector<ShaderSource> shaders{litShader({}), litShader({true, true}), shadowDepthShader(),
                                      particleShader(), uiShader()};
    for (const SkyVariant variant : {SkyVariant::Gradient, SkyVariant::StarryGradient, SkyVariant::CubeMap})
        shaders.push_back(skyShader(variant));
    return shaders;
}

}  // namespace engine::gl
