/*
 * Holds the GLSL text of the 3D passes and joins the mesh vertex shaders from parts. A shared
 * header declares the lighting; an instanced or a skinned main() is appended to it and hands world
 * position, normal and material to shade(), which writes the varyings that the one mesh fragment
 * shader reads. The shadow, sky, particle and colour shaders are complete sources. Uniform names,
 * attribute locations and array sizes must agree with the C++ code that fills them.
 */
#include "engine/render/gles3/gl_shaders.h"

namespace gr::shaders {

// Lighting is done per vertex (the meshes are rounded and finely divided where it shows);
// the fragment shader only applies the shadow and the fog. On a software rasterizer the
// per-pixel cost is the frame, so this is the difference between 60 fps and 20.
// Two front ends share the lighting: instanced meshes read their matrix and material from
// instance attributes; skinned bodies from a joint array and colour slots.
namespace {

// Has no main(), so it compiles only with one of the two mains below appended. `#version` must
// stay on the very first line, hence no line break after the opening parenthesis. normalToWorld()
// holds for matrix columns at right angles and of non-zero length; shear would tilt the normals.
// Diffuse light reaches past the edge: ndl = 0 still gives 0.25, and it ends at -1/3. Of it 35%
// goes to vAmbient and 65% to vDirect, so full shadow leaves about a third. Fog from 25 to 90 is
// at half strength at 57.5.
const char* const kVertexHeader = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uTime;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform float uAmbient;
uniform vec3 uEye;
uniform vec4 uFog;  // start, 1 / (end - start), on, 0
out vec3 vAmbient;  // everything the shadow does not dim
out vec3 vDirect;   // sunlight, dimmed in shadow
out float vFog;
out float vAlpha;
out vec4 vShadow;

// Inverse transpose of a rotation-and-scale matrix, without inverting: divide by the
// squared column lengths.
vec3 normalToWorld(mat3 m, vec3 n) {
  return normalize(m * (n / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]))));
}

void shade(vec4 world, vec3 n, vec4 color, vec3 emissive, float shine, bool unlit) {
  vec3 base = color.rgb;
  vec3 toEye = uEye - world.xyz;
  float dist = length(toEye);
  if (unlit) {
    vAmbient = base + emissive;
    vDirect = vec3(0.0);
  } else {
    vec3 l = -uLightDir;
    vec3 v = toEye / max(dist, 1e-4);
    float ndl = dot(n, l);
    // Wrapped diffuse: a soft terminator, as in toy-like mobile art.
    float diffuse = clamp(ndl * 0.75 + 0.25, 0.0, 1.0);
    vec3 hemi = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) * uAmbient;
    // Schlick's rational stand-in for pow(): one division instead of exp and log.
    float nh = max(dot(n, normalize(l + v)), 0.0);
    float e = mix(6.0, 90.0, shine);
    float spec = shine * nh / (e - e * nh + nh) * step(0.0, ndl);
    float f = 1.0 - max(dot(n, v), 0.0);
    float rim = f * f * f * 0.22;
    vAmbient = base * (hemi + uLightColor * diffuse * 0.35) + rim * uSkyColor * (0.4 + 0.6 * base) + emissive;
    vDirect = base * uLightColor * diffuse * 0.65 + uLightColor * spec * 0.55;
  }
  vFog = uFog.z * clamp((dist - uFog.x) * uFog.y, 0.0, 1.0);
  vAlpha = color.a;
  vShadow = uShadowMatrix * world;
  gl_Position = uViewProjection * world;
}
)";

const char* const kInstancedMain = R"(
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmissive;
layout(location = 9) in vec4 iParams;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 n = aNormal;
  if (iParams.z > 0.0) {
    // Water: two travelling waves in world space, normals from their slopes.
    float a = iParams.z;
    float p1 = world.x * 1.1 + uTime * 1.6;
    float p2 = world.z * 1.7 + world.x * 0.4 - uTime * 1.2;
    world.y += a * (sin(p1) + 0.6 * sin(p2));
    n = normalize(vec3(-a * (1.1 * cos(p1) + 0.24 * cos(p2)), 1.0, -a * 1.02 * cos(p2)));
  } else {
    n = normalToWorld(mat3(model), aNormal);
  }
  shade(world, n, iColor * mix(vec4(1.0), aColor, iParams.x), iEmissive.rgb, iEmissive.a, iParams.y > 0.5);
}
)";

// The joint matrices already contain the model matrix, so one multiplication takes a vertex to
// world space. Each vertex follows a single joint, without weights. Joint indices must stay below
// 19 and slots below 8, the value of kBodySlotCount. Since slot.a carries shininess, alpha comes
// from the vertex colour alone.
const char* const kSkinnedMain = R"(
layout(location = 10) in uvec2 aSkin;  // joint, colour slot
uniform mat4 uJoints[19];
uniform vec4 uSlots[8];  // rgb, a = shininess
void main() {
  mat4 model = uJoints[aSkin.x];
  vec4 slot = uSlots[aSkin.y];
  shade(model * vec4(aPosition, 1.0), normalToWorld(mat3(model), aNormal), vec4(slot.rgb, 1.0) * aColor, vec3(0.0),
        slot.a, false);
}
)";

// Depth is all the shadow map needs, so normals, colours and material are not read.
const char* const kShadowInstanced = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

const char* const kShadowSkinned = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 10) in uvec2 aSkin;
uniform mat4 uJoints[19];
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * (uJoints[aSkin.x] * vec4(aPosition, 1.0));
}
)";

}  // namespace

std::string meshVertex(bool skinned) { return std::string(kVertexHeader) + (skinned ? kSkinnedMain : kInstancedMain); }
std::string shadowVertex(bool skinned) { return skinned ? kShadowSkinned : kShadowInstanced; }

const char* const kMeshFragment = R"(#version 300 es
precision mediump float;
precision mediump sampler2DShadow;
in vec3 vAmbient;
in vec3 vDirect;
in float vFog;
in float vAlpha;
in highp vec4 vShadow;
uniform vec3 uFogColor;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadow;  // on, texel size
out vec4 fragColor;
void main() {
  float shadow = 1.0;
  if (uShadow.x > 0.5) {
    // Two hardware-filtered compares half a texel either side: a 3x2 texel tent. Four taps
    // were hardly softer, one shows stair steps on thin shadows (a bat, a bar) up close, and
    // each tap is a sixth of a frame on a software rasterizer, which runs both sides of any
    // branch, so taps cannot be skipped where nothing is near.
    highp vec3 p = vShadow.xyz / vShadow.w;
    highp float z = p.z - 0.0015;
    highp vec2 d = vec2(0.5 * uShadow.y, 0.0);
    float s = 0.5 * (texture(uShadowMap, vec3(p.xy + d, z)) + texture(uShadowMap, vec3(p.xy - d, z)));
    // Outside the map nothing is shadowed.
    vec2 inside = step(vec2(0.0), p.xy) * step(p.xy, vec2(1.0));
    shadow = mix(1.0, s, inside.x * inside.y);
  }
  vec3 color = vAmbient + vDirect * shadow;
  fragColor = vec4(mix(color, uFogColor, vFog), vAlpha);
}
)";

// Writes no colour: the depth from rasterization is the whole result.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The sky is a band of 24 strips over the screen at the far plane, coloured per vertex: the
// fragment shader only passes the colour on (the sky fills half the screen, so every
// per-pixel instruction shows on a software rasterizer).
const char* const kSkyVertex = R"(#version 300 es
precision highp float;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec3 vColor;
void main() {
  // Vertex i of a triangle strip: x alternates -1, 1; y climbs one strip per pair.
  float x = float(gl_VertexID & 1) * 2.0 - 1.0;
  float y = float(gl_VertexID >> 1) / 24.0 * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(0.0, y, 1.0, 1.0);
  float up = normalize(far.xyz / far.w - uEye).y;
  vec3 color = mix(uHorizon, uTop, clamp(up * 1.8, 0.0, 1.0));
  vColor = mix(color, uHorizon * 0.88, clamp(-up * 3.0, 0.0, 1.0));
  gl_Position = vec4(x, y, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// Spans a camera-facing quad from uRight and uUp around the particle's centre. Corners run from -1
// to 1, so the size is halved: 0.4 puts the edges 0.2 from the centre. The raw corner goes on as
// vUv for measuring the radius.
const char* const kParticleVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec3 p = iPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (iPositionSize.w * 0.5);
  vUv = aCorner;
  vColor = iColor;
  gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Brightens the colour towards the middle, from a factor of 1.0 at r = 1 to 1.3 at r = 0. Nearly
// clear fragments are dropped before blending.
const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vUv);
  float a = smoothstep(1.0, 0.55, r) * vColor.a;
  if (a <= 0.003) discard;
  fragColor = vec4(vColor.rgb * (1.0 + 0.3 * (1.0 - r)), a);
}
)";

// Positions arrive in world space, so there is no model matrix.
const char* const kColorVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kColorFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace gr::shaders
