#pragma once
// UiGeometry: the vertex list of one UI frame, built on the CPU (no GL here, so tests can
// inspect it). Every element is one quad; the UI shader tells shapes apart by a per-vertex
// kind and draws them as signed distance fields, so corners, outlines, soft shadows and
// radial fills cost no extra geometry and stay crisp at any scale.
// - Positions are screen pixels, y up (GL window coordinates).
// - A shape's frame is its local rect (y up) mapped to the screen by a 3x3 matrix, which may
//   rotate and scale: icons are built from rotated primitives.
// - Shape outlines lie inside the shape's edge, glyph outlines around the ink; softness
//   blurs the edge outwards (shadows).
// - Clip rectangles (masks) split the list into segments, one draw call each.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/ui_rect.h"

namespace gr {

enum class UiShape : int { Glyph = 0, Box = 1, Ellipse = 2, Triangle = 3, Star = 4, Heart = 5, Gear = 6, Ticket = 7 };

struct UiVertex {
  float x, y;                                 // screen pixels
  float u, v;                                 // shape-local coordinates (glyphs: atlas texture coordinates)
  uint8_t color[4];                           // fill, straight alpha
  uint8_t line[4];                            // outline
  float kind, halfW, halfH, param;            // glyphs: kind, local units per base pixel, -, field scale
  float outline, softness, fill, fillOrigin;  // glyphs: outline, softness, dilate, -
};

struct ShapeStyle {
  glm::vec4 top{1.0f};     // fill at the top of the frame...
  glm::vec4 bottom{1.0f};  // ...and at the bottom (a vertical gradient when they differ)
  glm::vec4 outline{0.0f};
  float outlineWidth = 0.0f;
  float param = 0.0f;     // Box/Ticket: corner radius; Star: inner radius ratio; Gear: teeth
  float softness = 0.0f;  // blur in local units
  // Radial fill: the visible share of the turn, from `fillOrigin` turns past the top.
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  float fillOrigin = 0.0f;

  static ShapeStyle solid(const glm::vec4& c) {
    ShapeStyle s;
    s.top = s.bottom = c;
    return s;
  }
};

struct GlyphQuad {
  glm::vec2 min, max;      // local rect of the glyph (y up)
  glm::vec2 uvMin, uvMax;  // uvMin is the texel at the glyph's top-left
  glm::vec4 color{1.0f};
  glm::vec4 outline{0.0f};
  float outlineWidth = 0.0f;  // local units
  float softness = 0.0f;
  float dilate = 0.0f;  // bold: grows the ink, local units
  float unitsPerBasePixel = 1.0f;
  float fieldScale = 25.6f;  // texel steps (of 255) per base pixel
};

struct ClipRect {
  int x = 0, y = 0, width = 0, height = 0;  // screen pixels, y up
  bool operator==(const ClipRect&) const = default;
};

struct UiSegment {
  size_t firstQuad = 0;
  size_t quadCount = 0;
  std::optional<ClipRect> clip;
};

class UiGeometry {
 public:
  void clear();

  // A shape filling `rect` of a frame.
  void shape(UiShape kind, const glm::mat3& toScreen, const UiRect& rect, const ShapeStyle& style);
  // Only `part` of the shape shows (horizontal and vertical fills): the cut is hard, the shape
  // keeps the corners of the whole rect.
  void shapePart(UiShape kind, const glm::mat3& toScreen, const UiRect& rect, const UiRect& part,
                 const ShapeStyle& style);
  void glyph(const glm::mat3& toScreen, const GlyphQuad& quad);

  // Later quads are clipped to `clip` (nullopt: unclipped).
  void setClip(const std::optional<ClipRect>& clip);

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<UiSegment>& segments() const { return segments_; }
  size_t quadCount() const { return vertices_.size() / 4; }

 private:
  void push(const glm::mat3& toScreen, const glm::vec2 corners[4], const glm::vec2 local[4], UiVertex base,
            const glm::vec4& top, const glm::vec4& bottom);

  std::vector<UiVertex> vertices_;
  std::vector<UiSegment> segments_;
  std::optional<ClipRect> clip_;
};

// Maps a frame centred at `center`, turned by `degrees` (counter-clockwise), into `parent`.
glm::mat3 uiFrame(const glm::mat3& parent, glm::vec2 center, float degrees = 0.0f);
// Screen pixels per local unit of a frame (the mean of its two axes).
float uiFrameScale(const glm::mat3& toScreen);

}  // namespace gr
