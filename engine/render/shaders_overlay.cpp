/*
 * Supplies the GLSL for two kinds of textured quad: particles turned to face the camera and fogged
 * by distance, and UI quads cut to a clip rectangle. The particle vertex stage builds its corners
 * from the vertex number, while the UI stage takes finished corners from a buffer. Each function
 * pairs its two stages under a name with an empty last list, so neither has variants.
 */
#include "engine/render/shader_sources.h"

namespace engine::gl {

namespace {

// Vertex numbers 0 to 3 give corners (0,0), (1,0), (0,1) and (1,1), the order of a triangle strip.
// Subtracting 0.5 makes the quad turn about its centre, and w is its full edge length.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec4 aPositionSize;
layout(location = 1) in vec4 aColour;
layout(location = 2) in float aRotation;  // radians
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPosition;
out vec2 vUv;
out vec4 vColour;
out float vDistance;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vUv = corner;
    float c = cos(aRotation);
    float s = sin(aRotation);
    vec2 offset = mat2(c, s, -s, c) * (corner - 0.5) * aPositionSize.w;
    vec3 world = aPositionSize.xyz + uCameraRight * offset.x + uCameraUp * offset.y;
    vColour = aColour;
    vDistance = length(world - uCameraPosition);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// With fog from 10 to 30, a distance of 20 gives 0.5; the 0.001 floor prevents division by zero
// when start and end are equal.
constexpr const char* kParticleFragment = R"(
uniform sampler2D uTexture;
uniform float uAdditive;  // 1 adds light, 0 blends
uniform vec4 uFog;  // 1 on or 0 off, start, end, unused
uniform vec3 uFogColour;
in vec2 vUv;
in vec4 vColour;
in float vDistance;
layout(location = 0) out vec4 fragColour;
void main() {
    vec4 colour = texture(uTexture, vUv) * vColour;
    float fog = clamp((vDistance - uFog.y) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0) * uFog.x;
    // Added light fades out in fog and carries its alpha in its colour; blended colour turns foggy.
    vec3 added = colour.rgb * colour.a * (1.0 - fog);
    vec3 blended = mix(colour.rgb, uFogColour, fog);
    fragColour = vec4(mix(blended, added, uAdditive), colour.a);
}
)";

constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aClip;
uniform mat4 uProjection;
out vec2 vPosition;
out vec2 vUv;
out vec4 vColour;
flat out vec4 vClip;
void main() {
    vPosition = aPosition;
    vUv = aUv;
    vColour = aColour;
    vClip = aClip;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// The clip rectangle is min x, min y, max x, max y in the same units as aPosition, compared before
// projection; pixels exactly on an edge are kept.
constexpr const char* kUiFragment = R"(
uniform sampler2D uTexture;
in vec2 vPosition;
in vec2 vUv;
in vec4 vColour;
flat in vec4 vClip;
layout(location = 0) out vec4 fragColour;
void main() {
    if (vPosition.x < vClip.x || vPosition.y < vClip.y || vPosition.x > vClip.z || vPosition.y > vClip.w) discard;
    fragColour = texture(uTexture, vUv) * vColour;
}
)";

}  // namespace

ShaderSource particleShader() {
    return {"particles", kParticleVertex, kParticleFragment, {}};
}
ShaderSource uiShader() {
    return {"ui", kUiVertex, kUiFragment, {}};
}

}  // namespace engine::gl
