/*
 * Builds the CPU-side quad list that the painter uploads. shape() and glyph() each reduce their
 * input to four corners, four local coordinates and one base vertex, and push() maps the corners
 * to screen pixels and appends them. Invisible input is dropped before push(), so it costs no
 * quad. The current clip is shared state: it applies to quads added after setClip() and decides
 * where a new segment starts.
 */
#include "engine/render/gles3/ui_geometry.h"

#include <algorithm>
#include <cmath>

namespace gr {

namespace {

void pack(uint8_t out[4], const glm::vec4& c) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
}

glm::vec2 apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

}  // namespace

glm::mat3 uiFrame(const glm::mat3& parent, glm::vec2 center, float degrees) {
  const float a = glm::radians(degrees);
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(std::cos(a), std::sin(a), 0.0f);
  m[1] = glm::vec3(-std::sin(a), std::cos(a), 0.0f);
  m[2] = glm::vec3(center, 1.0f);
  // A local point is turned first, then moved to the centre, then mapped by the parent.
  return parent * m;
}

float uiFrameScale(const glm::mat3& m) { return 0.5f * (glm::length(glm::vec2(m[0])) + glm::length(glm::vec2(m[1]))); }

void UiGeometry::clear() {
  vertices_.clear();
  segments_.clear();
  clip_.reset();
}

void UiGeometry::setClip(const std::optional<ClipRect>& clip) { clip_ = clip; }

void UiGeometry::push(const glm::mat3& toScreen, const glm::vec2 corners[4], const glm::vec2 local[4], UiVertex base,
                      const glm::vec4& top, const glm::vec4& bottom) {
  // Compared here rather than in setClip(), so a clip that no quad uses leaves no empty segment.
  // quadCount() is still the index of the quad about to be added.
  if (segments_.empty() || segments_.back().clip != clip_) segments_.push_back({quadCount(), 0, clip_});
  // corners: bottom-left, bottom-right, top-right, top-left
  for (int i = 0; i < 4; ++i) {
    UiVertex v = base;
    const glm::vec2 p = apply(toScreen, corners[i]);
    v.x = p.x, v.y = p.y;
    v.u = local[i].x, v.v = local[i].y;
    pack(v.color, i < 2 ? bottom : top);
    vertices_.push_back(v);
  }
  ++segments_.back().quadCount;
}

void UiGeometry::shape(UiShape kind, const glm::mat3& toScreen, const UiRect& rect, const ShapeStyle& style) {
  shapePart(kind, toScreen, rect, rect, style);
}

void UiGeometry::shapePart(UiShape kind, const glm::mat3& toScreen, const UiRect& rect, const UiRect& part,
                           const ShapeStyle& style) {
  const UiRect shown = rect.intersect(part);
  if (shown.size.x <= 0.0f || shown.size.y <= 0.0f) return;
  if (style.top.a <= 0.0f && style.bottom.a <= 0.0f && (style.outline.a <= 0.0f || style.outlineWidth <= 0.0f)) return;
  if (style.fillAmount <= 0.0f) return;
  // The floor keeps the division below finite for a frame scaled to zero. At 2 pixels per unit and
  // softness 4, the margin is 4.75 units.
  const float pixels = std::max(uiFrameScale(toScreen), 1e-4f);
  // Room for anti-aliasing and blur, but only on the rect's own edges: fill cuts stay hard.
  const float margin = style.softness + 1.5f / pixels;
  glm::vec2 lo = shown.min, hi = shown.max();
  if (lo.x <= rect.min.x) lo.x -= margin;
  if (lo.y <= rect.min.y) lo.y -= margin;
  if (hi.x >= rect.max().x) hi.x += margin;
  if (hi.y >= rect.max().y) hi.y += margin;
  // Measured from the whole rect's centre, not the part's, so a cut shape keeps its outline.
  const glm::vec2 c = rect.center();
  const glm::vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  const glm::vec2 local[4] = {corners[0] - c, corners[1] - c, corners[2] - c, corners[3] - c};

  // Gradient colours at the quad's edges, so margins continue the ramp.
  const float h = std::max(rect.size.y, 1e-6f);
  // The mix factor may leave 0..1: height 100 with margin 5 gives -0.05 here and 1.05 at the top.
  const glm::vec4 bottom = glm::mix(style.bottom, style.top, (lo.y - rect.min.y) / h);
  const glm::vec4 top = glm::mix(style.bottom, style.top, (hi.y - rect.min.y) / h);

  UiVertex base{};
  base.kind = static_cast<float>(kind);
  base.halfW = rect.size.x * 0.5f;
  base.halfH = rect.size.y * 0.5f;
  base.param = style.param;
  base.outline = style.outline.a > 0.0f ? style.outlineWidth : 0.0f;
  base.softness = style.softness;
  // The sign carries the direction, so a counter-clockwise quarter is -0.25; 2 marks a full shape.
  base.fill = style.fillAmount >= 1.0f ? 2.0f : (style.fillClockwise ? style.fillAmount : -style.fillAmount);
  base.fillOrigin = style.fillOrigin;
  pack(base.line, style.outline);
  push(toScreen, corners, local, base, top, bottom);
}

void UiGeometry::glyph(const glm::mat3& toScreen, const GlyphQuad& q) {
  if (q.color.a <= 0.0f && q.outline.a <= 0.0f) return;
  const glm::vec2 corners[4] = {{q.min.x, q.min.y}, {q.max.x, q.min.y}, {q.max.x, q.max.y}, {q.min.x, q.max.y}};
  // The glyph's top-left texel is uvMin; local y grows upwards while texture rows grow down.
  const glm::vec2 uv[4] = {{q.uvMin.x, q.uvMax.y},
                           {q.uvMax.x, q.uvMax.y},
                           {q.uvMax.x, q.uvMin.y},
                           {q.uvMin.x, q.uvMin.y}};
  UiVertex base{};
  base.kind = static_cast<float>(UiShape::Glyph);
  base.halfW = q.unitsPerBasePixel;
  base.param = q.fieldScale;
  base.outline = q.outline.a > 0.0f ? q.outlineWidth : 0.0f;
  base.softness = q.softness;
  base.fill = q.dilate;
  pack(base.line, q.outline);
  push(toScreen, corners, uv, base, q.color, q.color);
}

}  // namespace gr
