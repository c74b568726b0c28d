/*
 * Draws named icons as stacks of signed-distance shapes. drawUiIcon() finds the name in the table,
 * builds a square frame whose -1..1 range fits the rect, and hands an IconPen to the icon's
 * function. The pen picks each part's colour and adds one quad per primitive to the UiGeometry.
 * Parts are layered purely by call order, so a later call covers an earlier one and reordering
 * lines changes the picture.
 */
#include "engine/render/gles3/ui_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace gr {

namespace {

// Splits 0xRRGGBB into 0..1 channels: 0xFFC83D gives 1.0, 200/255 and 61/255.
glm::vec4 hex(uint32_t rgb, float a = 1.0f) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

const glm::vec4 kGold = hex(0xFFC83D), kDarkGold = hex(0xD98E04), kRed = hex(0xF0435A), kDarkRed = hex(0xB81D36),
                kWhite = hex(0xFFFFFF), kGrey = hex(0xA7B1BC), kDarkGrey = hex(0x4A5561), kGreen = hex(0x4CD964),
                kDarkGreen = hex(0x23A047), kOrange = hex(0xFF8A1E), kInk = hex(0x2D3748);

// Draws primitives in the icon's unit square: x and y in -1..1, y up.
class IconPen {
 public:
  IconPen(UiGeometry& g, const glm::mat3& frame, const glm::vec4& tint, bool flat)
      : g_(g), frame_(frame), tint_(tint), flat_(flat) {}

  // The colour of a part: natural x tint, or the tint itself (darker for details) when flat.
  glm::vec4 paint(const glm::vec4& natural, bool detail = false) const {
    if (!flat_) return natural * tint_;
    const float shade = detail ? 0.72f : 1.0f;
    // A flat part keeps only the alpha of its natural colour, so a highlight of alpha 0.7 stays
    // translucent. Parts not marked as details all get the same colour and merge into one
    // silhouette.
    return {tint_.r * shade, tint_.g * shade, tint_.b * shade, tint_.a * natural.a};
  }

  void shape(UiShape kind, glm::vec2 c, glm::vec2 half, const glm::vec4& color, float angle = 0.0f, float param = 0.0f,
             const glm::vec4& outline = glm::vec4(0.0f), float outlineWidth = 0.0f) {
    ShapeStyle s = ShapeStyle::solid(color);
    s.param = param;
    s.outline = outline;
    s.outlineWidth = outlineWidth;
    // The rect is centred on the frame's origin, so the angle turns the part about its own centre
    // c.
    g_.shape(kind, uiFrame(frame_, c, angle), UiRect{-half, half * 2.0f}, s);
  }
  void box(glm::vec2 c, glm::vec2 half, float radius, const glm::vec4& color, float angle = 0.0f) {
    shape(UiShape::Box, c, half, color, angle, radius);
  }
  void circle(glm::vec2 c, float r, const glm::vec4& color) { shape(UiShape::Ellipse, c, {r, r}, color); }
  void ellipse(glm::vec2 c, glm::vec2 half, const glm::vec4& color, float angle = 0.0f) {
    shape(UiShape::Ellipse, c, half, color, angle);
  }
  // A ring of `width` inside radius `r`; `amount` of the turn from `origin` turns past the top.
  void ring(glm::vec2 c, float r, float width, const glm::vec4& color, float amount = 1.0f, float origin = 0.0f) {
    // The fill is fully transparent and only the outline draws; since outlines lie inside the
    // edge, r is the outer radius.
    ShapeStyle s = ShapeStyle::solid(glm::vec4(0.0f));
    s.outline = color;
    s.outlineWidth = width;
    s.fillAmount = amount;
    s.fillOrigin = origin;
    g_.shape(UiShape::Ellipse, uiFrame(frame_, c), UiRect{glm::vec2(-r), glm::vec2(2 * r)}, s);
  }
  void capsule(glm::vec2 a, glm::vec2 b, float thickness, const glm::vec4& color) {
    const glm::vec2 d = b - a;
    const float angle = glm::degrees(std::atan2(d.y, d.x));
    // The box is longer than the segment by half a thickness at each end, which puts the centres
    // of the round caps on a and b. From (0, 0) to (0, 0.52) at thickness 0.12 the half length is
    // 0.26 + 0.06 = 0.32, turned by 90 degrees.
    box((a + b) * 0.5f, {glm::length(d) * 0.5f + thickness * 0.5f, thickness * 0.5f}, thickness * 0.5f, color, angle);
  }
  // A triangle pointing along `degrees` (0: up, 90: left, -90: right).
  void triangle(glm::vec2 c, glm::vec2 half, const glm::vec4& color, float degrees = 0.0f) {
    shape(UiShape::Triangle, c, half, color, degrees);
  }

 private:
  // Held by reference, so the geometry must outlive the pen; drawUiIcon() makes a new pen for each
  // icon.
  UiGeometry& g_;
  glm::mat3 frame_;
  glm::vec4 tint_;
  bool flat_;
};

void coin(IconPen& p) {
  p.circle({0, 0}, 1.0f, p.paint(kDarkGold));
  // The face sits 0.04 above the dark disc's centre, so the rim is 0.18 wide at the bottom and
  // 0.10 at the top, which reads as thickness.
  p.circle({0, 0.04f}, 0.86f, p.paint(kGold));
  p.ring({0, 0.04f}, 0.64f, 0.1f, p.paint(kDarkGold, true));
  p.box({0, 0.04f}, {0.09f, 0.3f}, 0.09f, p.paint(kDarkGold, true));
  p.ellipse({-0.38f, 0.42f}, {0.2f, 0.1f}, p.paint(hex(0xFFFFFF, 0.7f), true), 40.0f);
}

void strength(IconPen& p) {  // a dumbbell, tilted as if mid-curl
  const float tilt = 20.0f;
  // Gives points on the tilted bar's axis: 0.44 lands near (0.41, 0.15). The plates take the same
  // tilt, so they stay square to the bar.
  auto along = [&](float x) {
    const float a = glm::radians(tilt);
    return glm::vec2(std::cos(a), std::sin(a)) * x;
  };
  p.box({0, 0}, {0.84f, 0.11f}, 0.06f, p.paint(kDarkGrey, true), tilt);
  for (float side : {-1.0f, 1.0f}) {
    p.box(along(0.44f * side), {0.15f, 0.66f}, 0.08f, p.paint(kRed), tilt);
    p.box(along(0.69f * side), {0.11f, 0.46f}, 0.06f, p.paint(kDarkRed, true), tilt);
    // The offset is in untilted icon axes but runs roughly along the plate, whose long axis points
    // to (-0.34, 0.94), so the highlight sits towards the upper end.
    p.box(along(0.41f * side) + glm::vec2(-0.1f, 0.3f), {0.04f, 0.2f}, 0.04f, p.paint(hex(0xFFFFFF, 0.45f), true),
          tilt);
  }
}

void ticket(IconPen& p) {
  p.shape(UiShape::Ticket, {0, 0}, {0.98f, 0.62f}, p.paint(kOrange), 0.0f, 0.12f, p.paint(hex(0xD9640B)), 0.07f);
  // The dashes lie at y -0.39, -0.13, 0.13 and 0.39, evenly spaced about the middle.
  for (int i = 0; i < 4; ++i) p.box({-0.42f, -0.39f + i * 0.26f}, {0.035f, 0.08f}, 0.03f, p.paint(hex(0xFFF3D6), true));
  p.shape(UiShape::Star, {0.22f, 0}, {0.34f, 0.34f}, p.paint(hex(0xFFF3D6), true), 0.0f, 0.5f);
}

void heart(IconPen& p) {
  p.shape(UiShape::Heart, {0, 0}, {0.98f, 0.9f}, p.paint(kRed), 0.0f, 0.0f, p.paint(kDarkRed, true), 0.07f);
  p.ellipse({-0.42f, 0.38f}, {0.16f, 0.09f}, p.paint(hex(0xFFFFFF, 0.65f), true), 40.0f);
}

void clock(IconPen& p) {
  p.circle({0, 0}, 1.0f, p.paint(kDarkGrey));
  // Neither disc is marked as a detail, so in flat mode they form one plain disc and the ticks and
  // hands stand out by their darker shade.
  p.circle({0, 0}, 0.84f, p.paint(kWhite));
  for (int i = 0; i < 4; ++i) {
    const float a = i * 1.5707963f;
    // Each tick is turned to point along its radius: for i = 1 the centre is (0.66, 0) and the box
    // turns by -90 degrees.
    p.box({0.66f * std::sin(a), 0.66f * std::cos(a)}, {0.05f, 0.1f}, 0.03f, p.paint(kDarkGrey, true), -glm::degrees(a));
  }
  p.capsule({0, 0}, {0, 0.52f}, 0.12f, p.paint(kDarkGrey, true));
  p.capsule({0, 0}, {0.38f, -0.1f}, 0.1f, p.paint(kRed, true));
  p.circle({0, 0}, 0.1f, p.paint(kDarkGrey, true));
}

void lock(IconPen& p) {
  const glm::vec4 steel = p.paint(kGrey, true);
  p.ring({0, 0.28f}, 0.5f, 0.16f, steel, 0.5f, -0.25f);  // the shackle's arch: 9 o'clock over to 3
  // The ring's band spans 0.34 to 0.5, so legs centred on 0.42 with half width 0.08 continue it
  // exactly. They reach down to 0.02, below the body's top edge at 0.28, and the body drawn next
  // hides their ends.
  for (float side : {-1.0f, 1.0f}) p.box({0.42f * side, 0.16f}, {0.08f, 0.14f}, 0.0f, steel);
  p.shape(UiShape::Box, {0, -0.32f}, {0.74f, 0.6f}, p.paint(kGold), 0.0f, 0.16f, p.paint(kDarkGold), 0.07f);
  p.circle({0, -0.22f}, 0.15f, p.paint(kDarkGold, true));
  p.triangle({0, -0.45f}, {0.1f, 0.17f}, p.paint(kDarkGold, true));
}

void video(IconPen& p) {  // a play button
  p.shape(UiShape::Box, {0, 0}, {0.98f, 0.7f}, p.paint(kRed), 0.0f, 0.24f, p.paint(kDarkRed), 0.06f);
  // The half sizes apply before the turn: pointing right, the triangle is 0.32 high each way and
  // 0.36 long each way, from x -0.28 to 0.44.
  p.triangle({0.08f, 0}, {0.32f, 0.36f}, p.paint(kWhite, true), -90.0f);
}

void gift(IconPen& p) {
  p.box({0, -0.34f}, {0.76f, 0.58f}, 0.06f, p.paint(kRed));
  p.box({0, 0.3f}, {0.9f, 0.2f}, 0.06f, p.paint(hex(0xFF6B7F)));
  // Drawn after box and lid so that it crosses both; it runs from the box's bottom at -0.92 up to
  // 0.72, behind the knot.
  p.box({0, -0.1f}, {0.14f, 0.82f}, 0.0f, p.paint(kGold, true));
  for (float side : {-1.0f, 1.0f})
    p.shape(UiShape::Ellipse, {0.26f * side, 0.66f}, {0.28f, 0.15f}, p.paint(kGold, true), 30.0f * side, 0.0f,
            p.paint(kDarkGold, true), 0.05f);
  p.circle({0, 0.6f}, 0.12f, p.paint(kDarkGold, true));
}

void gear(IconPen& p) {
  // For a Gear the parameter is the number of teeth, here 8. The hub below is a painted disc, not
  // a hole.
  p.shape(UiShape::Gear, {0, 0}, {1.0f, 1.0f}, p.paint(kGrey), 0.0f, 8.0f, p.paint(kDarkGrey, true), 0.07f);
  p.circle({0, 0}, 0.3f, p.paint(kDarkGrey, true));
}

void star(IconPen& p) {
  p.shape(UiShape::Star, {0, -0.04f}, {1.0f, 1.0f}, p.paint(kGold), 0.0f, 0.5f, p.paint(kDarkGold, true), 0.08f);
  p.ellipse({-0.2f, 0.25f}, {0.12f, 0.07f}, p.paint(hex(0xFFFFFF, 0.6f), true), 30.0f);
}

// An arrow pointing `degrees` counter-clockwise from the right: white on a dark rim.
void arrow(IconPen& p, float degrees) {
  const float a = glm::radians(degrees);
  const glm::vec2 dir(std::cos(a), std::sin(a));
  const float head = degrees - 90.0f;  // triangles point up before turning
  // The ink shaft and head come first and the smaller white pair goes on top, so what shows of the
  // ink is the rim: 0.25 - 0.15 = 0.1 along each side of the shaft.
  p.box(-0.38f * dir, {0.46f, 0.25f}, 0.08f, p.paint(kInk, true), degrees);
  p.triangle(0.42f * dir, {0.62f, 0.52f}, p.paint(kInk, true), head);
  p.box(-0.36f * dir, {0.38f, 0.15f}, 0.04f, p.paint(kWhite), degrees);
  p.triangle(0.4f * dir, {0.47f, 0.4f}, p.paint(kWhite), head);
}

void close(IconPen& p) {
  p.shape(UiShape::Ellipse, {0, 0}, {1.0f, 1.0f}, p.paint(kRed), 0.0f, 0.0f, p.paint(kDarkRed), 0.08f);
  p.capsule({-0.4f, -0.4f}, {0.4f, 0.4f}, 0.22f, p.paint(kWhite, true));
  p.capsule({-0.4f, 0.4f}, {0.4f, -0.4f}, 0.22f, p.paint(kWhite, true));
}

void check(IconPen& p) {
  p.shape(UiShape::Ellipse, {0, 0}, {1.0f, 1.0f}, p.paint(kGreen), 0.0f, 0.0f, p.paint(kDarkGreen), 0.08f);
  // Both strokes share the point (-0.12, -0.32) and the same thickness, so their round caps merge
  // into a smooth corner.
  p.capsule({-0.45f, 0.02f}, {-0.12f, -0.32f}, 0.2f, p.paint(kWhite, true));
  p.capsule({-0.12f, -0.32f}, {0.46f, 0.36f}, 0.2f, p.paint(kWhite, true));
}

void plus(IconPen& p) {
  p.shape(UiShape::Ellipse, {0, 0}, {1.0f, 1.0f}, p.paint(kGreen), 0.0f, 0.0f, p.paint(kDarkGreen), 0.08f);
  p.box({0, 0}, {0.52f, 0.12f}, 0.1f, p.paint(kWhite, true));
  p.box({0, 0}, {0.12f, 0.52f}, 0.1f, p.paint(kWhite, true));
}

using IconFn = std::function<void(IconPen&)>;

const std::vector<std::pair<std::string_view, IconFn>>& icons() {
  // Built on the first call and kept for the whole run. The keys view string literals, so the
  // views handed out by uiIconNames() stay valid; the table order is also the order of that list.
  static const std::vector<std::pair<std::string_view, IconFn>> table = {
      {"coin", coin},
      {"strength", strength},
      {"ticket", ticket},
      {"heart", heart},
      {"clock", clock},
      {"lock", lock},
      {"video", video},
      {"gift", gift},
      {"gear", gear},
      {"star", star},
      {"arrow_left", [](IconPen& p) { arrow(p, 180.0f); }},
      {"arrow_right", [](IconPen& p) { arrow(p, 0.0f); }},
      {"arrow_up", [](IconPen& p) { arrow(p, 90.0f); }},
      {"arrow_down", [](IconPen& p) { arrow(p, -90.0f); }},
      {"close", close},
      {"check", check},
      {"plus", plus},
  };
  return table;
}

}  // namespace

const std::vector<std::string_view>& uiIconNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> out;
    for (const auto& [name, fn] : icons()) out.push_back(name);
    return out;
  }();
  return names;
}

bool drawUiIcon(UiGeometry& out, std::string_view name, const glm::mat3& toScreen, const UiRect& rect,
                const glm::vec4& tint, bool flat) {
  for (const auto& [iconName, fn] : icons()) {
    if (iconName != name) continue;
    const float unit = std::min(rect.size.x, rect.size.y) * 0.5f;
    // A known name with an empty rect still returns true, because false is kept for unknown names.
    if (unit <= 0.0f) return true;
    glm::mat3 frame = uiFrame(toScreen, rect.center());
    // Only the axes are scaled, not the translation in column 2, so the icon stays centred. An 80
    // by 40 rect gives unit 20, a 40 by 40 icon.
    frame[0] *= unit;
    frame[1] *= unit;
    IconPen pen(out, frame, tint, flat);
    fn(pen);
    return true;
  }
  return false;
}

}  // namespace gr
