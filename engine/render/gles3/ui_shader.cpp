/*
 * Builds three GL programs from one vertex shader and one fragment source, the UI_VARIANT define
 * in front of the source deciding which shape code each program keeps. Every fragment turns a
 * signed distance into edge coverage, blends fill with outline and writes premultiplied colour.
 * build() leaves either all three programs with their uniform locations or none, and destroy()
 * returns to that empty state. variantOf() sorts quads among the programs and repeats thresholds
 * of the fragment shader, so a change to the shape kinds or the fill limit has to be made in both.
 */
#include "engine/render/gles3/ui_shader.h"

#include "engine/render/gles3/ui_geometry.h"

#include <algorithm>
#include <vector>

namespace gr {

namespace {

// Maps pixels to clip space: on a 1920 wide screen x = 480 gives 480 / 1920 * 2 - 1 = -0.5. The
// flat outputs are not interpolated but taken from one vertex of the triangle, so all vertices of
// a quad must carry the same line, shape and extra values. The #version directive has to open the
// source, hence no line break before it.
const char* const kVertex = R"(#version 300 es
uniform vec2 u_screen;
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_local;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_line;
layout(location = 4) in vec4 a_shape;
layout(location = 5) in vec4 a_extra;
out vec2 v_local;
out vec4 v_color;
flat out vec4 v_line;
flat out vec4 v_shape;
flat out vec4 v_extra;
void main() {
  v_local = a_local;
  v_color = a_color;
  v_line = a_line;
  v_shape = a_shape;
  v_extra = a_extra;
  gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Distances are negative inside, in the shape's local units.
const char* const kFragment = R"(
precision highp float;
uniform sampler2D u_atlas;
uniform vec2 u_atlasSize;
in vec2 v_local;
in vec4 v_color;
flat in vec4 v_line;
flat in vec4 v_shape;
flat in vec4 v_extra;
out vec4 o_color;

const float TAU = 6.28318530718;

float sdBox(vec2 p, vec2 b, float r) {
  r = clamp(r, 0.0, min(b.x, b.y));
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

float sdEllipse(vec2 p, vec2 ab) {
  ab = max(ab, vec2(1e-4));
  float k0 = length(p / ab);
  float k1 = length(p / (ab * ab));
  return k1 > 1e-6 ? k0 * (k0 - 1.0) / k1 : -min(ab.x, ab.y);
}

float sdTriangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
  vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
  vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
  vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float s = sign(e0.x * e2.y - e0.y * e2.x);
  vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                   vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
               vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -sqrt(d.x) * sign(d.y);
}

float sdStar5(vec2 p, float r, float rf) {
  const vec2 k1 = vec2(0.809016994375, -0.587785252292);
  const vec2 k2 = vec2(-k1.x, k1.y);
  p.x = abs(p.x);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

float dot2(vec2 v) { return dot(v, v); }

// Unit heart: tip at the origin, about 1.2 wide and 1.1 tall.
float sdHeartUnit(vec2 p) {
  p.x = abs(p.x);
  if (p.y + p.x > 1.0) return sqrt(dot2(p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
  return sqrt(min(dot2(p - vec2(0.0, 1.0)), dot2(p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
}

float sdHeart(vec2 p, vec2 b) {
  float s = min(2.0 * b.x / 1.21, 2.0 * b.y / 1.11);
  return sdHeartUnit(p / s + vec2(0.0, 0.555)) * s;
}

float sdGear(vec2 p, vec2 b, float teeth) {
  float R = min(b.x, b.y);
  float t = smoothstep(-0.3, 0.3, cos(teeth * atan(p.y, p.x)));
  return length(p) - R * (0.78 + 0.22 * t);
}

float sdTicket(vec2 p, vec2 b, float r) {
  float notch = length(vec2(abs(p.x) - b.x, p.y)) - b.y * 0.3;
  return max(sdBox(p, b, r), -notch);
}

// Coverage of a wedge: `fill` of the turn from `origin` turns past the top; sign = direction.
float radialMask(vec2 p, float fill, float origin, float w) {
  if (fill > 1.5) return 1.0;
  float amount = abs(fill);
  float a = atan(p.x, p.y) / TAU;
  float t = fill >= 0.0 ? fract(a - origin) : fract(origin - a);
  float arc = TAU * max(length(p), 1e-3);
  float d = t <= amount ? min(t, amount - t) : -min(t - amount, 1.0 - t);
  return clamp(d * arc / w + 0.5, 0.0, 1.0);
}

void main() {
#if UI_VARIANT == 0
  const int kind = 0;  // the compiler drops every other shape
#elif UI_VARIANT == 1
  const int kind = 1;
#else
  int kind = int(v_shape.x + 0.5);
#endif
  vec2 p = v_local;
  vec2 b = v_shape.yz;
  float param = v_shape.w;
  float d;
  float w;
  if (kind == 0) {
    float field = texture(u_atlas, p).r;
    d = (128.0 - field * 255.0) / param * b.x - v_extra.z;
    w = length(fwidth(p * u_atlasSize)) * 0.7071 * b.x;
  } else {
    w = length(fwidth(p)) * 0.7071;
    if (kind == 1) d = sdBox(p, b, param);
    else if (kind == 2) d = sdEllipse(p, b);
    else if (kind == 3) d = sdTriangle(p, vec2(-b.x, -b.y), vec2(b.x, -b.y), vec2(0.0, b.y));
    else if (kind == 4) d = sdStar5(p, min(b.x, b.y), param);
    else if (kind == 5) d = sdHeart(p, b);
    else if (kind == 6) d = sdGear(p, b, param);
    else d = sdTicket(p, b, param);
  }
  w = max(w, 1e-4);
  // Shape outlines lie inside the edge; glyph outlines grow outwards around the ink.
  float outlineWidth = v_extra.x;
  float dOuter = kind == 0 ? d - outlineWidth : d;
  float dFill = kind == 0 ? d : d + outlineWidth;
  float edge = max(w, 2.0 * v_extra.y);
  float outer = 1.0 - smoothstep(-0.5 * edge, 0.5 * edge, dOuter);
  vec4 fill = vec4(v_color.rgb * v_color.a, v_color.a);
  vec4 c = fill;
  if (outlineWidth > 0.0) {
    float inner = 1.0 - smoothstep(-0.5 * w, 0.5 * w, dFill);
    c = mix(vec4(v_line.rgb * v_line.a, v_line.a), fill, inner);
  }
#if UI_VARIANT == 2
  float mask = kind == 0 ? 1.0 : radialMask(p, v_extra.z, v_extra.w, w);
#else
  const float mask = 1.0;
#endif
  o_color = c * (outer * mask);
}
)";

// Returns a shader the caller must delete, or 0 with the driver's log in `error` when that is not
// null. GL joins header and source into one text, which lets the fragment source go without a
// #version line: its header brings that and the variant define.
GLuint compile(GLenum type, const char* source, std::string* error, const char* header = "") {
  GLuint shader = glCreateShader(type);
  const char* parts[] = {header, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed byte, so a driver that reports no log still yields a terminated string
  // below.
  std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  if (error)
    *error = std::string("Failed to compile shader '") + (type == GL_VERTEX_SHADER ? "ui.vert" : "ui.frag") +
             "': " + log.data();
  // The failed shader is freed here, so a caller that gets 0 has nothing to clean up.
  glDeleteShader(shader);
  return 0;
}

}  // namespace

// Deleting programs needs the context current. After an earlier destroy() every id is 0 and no GL
// call is made, so the object may then outlive the context.
UiShader::~UiShader() { destroy(); }

void UiShader::destroy() {
  for (Program& p : programs_) {
    if (p.id) glDeleteProgram(p.id);
    // Back to id 0 and locations -1, which makes a second destroy() harmless.
    p = {};
  }
}

UiShader::Variant UiShader::variantOf(const UiVertex& v) {
  // The same 1.5 limit at which radialMask() returns full coverage. A box with fill 2 needs no
  // mask and gets Box; with fill 0.25 it needs the wedge and gets Any, the one variant that
  // compiles the mask in.
  const bool radial = v.fill <= 1.5f;  // glyphs keep their dilation here, never a radial fill
  // Kinds are whole numbers stored as floats, so the tests sit halfway between them, matching the
  // shader's int(kind + 0.5).
  if (v.kind < 0.5f) return Variant::Glyph;
  if (v.kind < 1.5f && !radial) return Variant::Box;
  return Variant::Any;
}

bool UiShader::build(std::string* error) {
  // Frees the programs of an earlier build, so calling again does not leak them.
  destroy();
  // The order must follow the Variant values, since programs_ is indexed by the enum. Each header
  // ends in a newline to keep the define apart from the source after it.
  const char* const headers[kVariantCount] = {"#version 300 es\n#define UI_VARIANT 0\n",
                                              "#version 300 es\n#define UI_VARIANT 1\n",
                                              "#version 300 es\n#define UI_VARIANT 2\n"};
  // Compiled once and attached to all three programs, so it must live until the loop ends, and
  // each early return has to delete it.
  const GLuint vs = compile(GL_VERTEX_SHADER, kVertex, error);
  if (!vs) return false;
  for (int i = 0; i < kVariantCount; ++i) {
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragment, error, headers[i]);
    if (!fs) {
      glDeleteShader(vs);
      // Also drops the variants that were already linked in earlier rounds.
      destroy();
      return false;
    }
    Program& p = programs_[i];
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    // An attached shader is only marked for deletion; GL frees it together with the program.
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
      char log[1024] = {};
      glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
      if (error) *error = std::string("Failed to link shader 'ui': ") + log;
      glDeleteShader(vs);
      // The id was stored in programs_ before linking, so this deletes the failed program too.
      destroy();
      return false;
    }
    // A uniform the compiler removed, as the atlas ones can be in the box variant, gives -1, and
    // glUniform calls silently ignore that location.
    p.screen = glGetUniformLocation(p.id, "u_screen");
    p.atlas = glGetUniformLocation(p.id, "u_atlas");
    p.atlasSize = glGetUniformLocation(p.id, "u_atlasSize");
  }
  glDeleteShader(vs);
  return true;
}

}  // namespace gr
