/*
 * Turns a scene's UI into shapes, icons and text in a UiGeometry. build() collects the draw list,
 * then for each item sets the clip, works out the tint and calls drawImage() or drawText().
 * drawImage() reads colours and fill from the Image and picks a shape by sprite name; panels and
 * buttons are stacked from several boxes. Items are emitted in list order, which therefore decides
 * what covers what.
 */
#include "engine/render/gles3/ui_canvas_builder.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "engine/render/gles3/ui_icons.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_layout.h"

namespace gr {

namespace {

// Scales the colour but keeps alpha, so a darker edge is as transparent as the face it belongs to.
glm::vec4 shade(const glm::vec4& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Edges are rounded outwards so that partly covered pixels stay visible: 10.4 to 20.2 becomes x
// 10, width 11. With an outer clip the result is the overlap, and rectangles that do not meet give
// a width or height of 0, not a negative one.
std::optional<ClipRect> clipOf(const glm::mat3& toScreen, const UiRect& rect, const std::optional<ClipRect>& outer) {
  const UiRect b = transformBounds(toScreen, rect);
  const int x0 = static_cast<int>(std::floor(b.min.x)), y0 = static_cast<int>(std::floor(b.min.y));
  const int x1 = static_cast<int>(std::ceil(b.max().x)), y1 = static_cast<int>(std::ceil(b.max().y));
  ClipRect c{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (outer) {
    const int ix0 = std::max(c.x, outer->x), iy0 = std::max(c.y, outer->y);
    const int ix1 = std::min(c.x + c.width, outer->x + outer->width);
    const int iy1 = std::min(c.y + c.height, outer->y + outer->height);
    c = {ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
  }
  return c;
}

// The visible part of a horizontal or vertical fill.
UiRect fillPart(const Image& img, const UiRect& rect) {
  // An origin of 0.5 or more fills from the far edge: a 200 wide rect at 0.25 keeps its last 50
  // units, starting at 150. Other fill methods return the whole rect.
  const float t = std::clamp(img.fillAmount, 0.0f, 1.0f);
  UiRect part = rect;
  if (img.fillMethod == FillMethod::Horizontal) {
    part.size.x = rect.size.x * t;
    if (img.fillOrigin >= 0.5f) part.min.x = rect.max().x - part.size.x;
  } else if (img.fillMethod == FillMethod::Vertical) {
    part.size.y = rect.size.y * t;
    if (img.fillOrigin >= 0.5f) part.min.y = rect.max().y - part.size.y;
  }
  return part;
}

// What the sprite helpers share while one image is drawn. It holds references to drawImage()'s
// arguments, so it must not outlive that call.
struct SpriteContext {
  UiGeometry& out;
  const Image& img;
  const glm::mat3& m;
  const UiRect& rect;
  ShapeStyle style;  // colours, outline and radial fill of the image
  UiRect part;       // horizontal/vertical fill
  bool pressed;

  void draw(UiShape kind, const UiRect& r, const ShapeStyle& s) const {
    // Fills cut in the image's rect; pieces offset from it (shadows, lips) follow the same cut.
    const glm::vec2 offset = r.min - rect.min;
    // The cut moves and resizes with the piece. For a 100x40 image half filled from the left, a
    // button face raised by 3.6 is 100x36.4, and its cut becomes 50x36.4, also raised by 3.6.
    out.shapePart(kind, m, r, UiRect{part.min + offset, part.size + (r.size - rect.size)}, s);
  }
  float minSide() const { return std::min(rect.size.x, rect.size.y); }
};

// Stacks a soft shadow, the face and a highlight, in that order, so each covers the last. With no
// corner radius set it uses 24, which gives a softness of 14.4 and a shadow shifted down by 5.76.
void drawPanel(const SpriteContext& c) {
  const float radius = c.img.cornerRadius > 0.0f ? c.img.cornerRadius : 24.0f;
  ShapeStyle shadow = ShapeStyle::solid(glm::vec4(0, 0, 0, 0.28f * c.style.top.a));
  shadow.param = radius;
  shadow.softness = std::max(8.0f, radius * 0.6f);
  c.draw(UiShape::Box, {c.rect.min + glm::vec2(0, -0.4f * shadow.softness), c.rect.size}, shadow);
  ShapeStyle face = c.style;
  face.param = radius;
  // A panel without a visible outline gets one in a darker shade of its bottom colour: 3.6 wide at
  // radius 24, and never under 3.
  if (face.outline.a <= 0.0f) {
    face.outline = shade(c.style.bottom, 0.7f);
    face.outlineWidth = std::max(3.0f, radius * 0.15f);
  }
  c.draw(UiShape::Box, c.rect, face);
  // A soft highlight across the top third.
  ShapeStyle shine = ShapeStyle::solid(glm::vec4(1, 1, 1, 0.0f));
  shine.top = glm::vec4(1, 1, 1, 0.22f * c.style.top.a);
  // Taking the outline's width off the radius keeps the highlight's corners parallel to the
  // outline's inner edge.
  shine.param = std::max(0.0f, radius - face.outlineWidth);
  const float inset = face.outlineWidth;
  const UiRect band{{c.rect.min.x + inset, c.rect.max().y - inset - c.rect.size.y * 0.35f},
                    {c.rect.size.x - 2 * inset, c.rect.size.y * 0.35f}};
  c.out.shape(UiShape::Box, c.m, band, shine);
}

// The face sits on a darker box that shows below it as a lip. Pressing shrinks the lip from 9 to 3
// on a button 100 high; the top edge stays put and the face reaches further down.
void drawButton(const SpriteContext& c) {
  const float radius = c.img.cornerRadius > 0.0f ? c.img.cornerRadius : c.minSide() * 0.25f;
  const float lip = c.pressed ? c.rect.size.y * 0.03f : c.rect.size.y * 0.09f;
  ShapeStyle under = ShapeStyle::solid(shade(c.style.bottom, 0.62f));
  under.param = radius;
  c.draw(UiShape::Box, c.rect, under);
  ShapeStyle face = c.style;
  face.param = radius;
  const UiRect faceRect{{c.rect.min.x, c.rect.min.y + lip}, {c.rect.size.x, c.rect.size.y - lip}};
  c.draw(UiShape::Box, faceRect, face);
  ShapeStyle shine = ShapeStyle::solid(glm::vec4(1, 1, 1, 0.0f));
  shine.top = glm::vec4(1, 1, 1, 0.3f * c.style.top.a);
  shine.bottom = glm::vec4(1, 1, 1, 0.05f * c.style.top.a);
  shine.param = radius * 0.8f;
  // The highlight covers the face's upper half but stops one inset short of its top and sides. A
  // face 91 high has an inset of 7.28, so the band is 38.22 high.
  const float inset = std::max(2.0f, faceRect.size.y * 0.08f);
  c.out.shape(
      UiShape::Box, c.m,
      {{faceRect.min.x + inset, faceRect.center().y}, {faceRect.size.x - 2 * inset, faceRect.size.y * 0.5f - inset}},
      shine);
}

// A name such as "star/flat" asks for the flat variant of "star". If drawUiIcon() reports failure,
// a plain box in the image's style takes the icon's place.
void drawIconSprite(const SpriteContext& c, std::string_view name) {
  bool flat = false;
  if (name.ends_with("/flat")) {
    flat = true;
    name.remove_suffix(5);
  }
  if (!drawUiIcon(c.out, name, c.m, c.rect, c.style.top, flat)) c.draw(UiShape::Box, c.rect, c.style);
}

}  // namespace

void UiCanvasBuilder::drawImage(UiGeometry& out, const Image& img, const glm::mat3& m, const UiRect& rect,
                                const glm::vec4& multiply, bool pressed) {
  ShapeStyle style;
  style.top = img.color * multiply;
  // A gradient colour with zero alpha means no gradient, so both ends get the same colour.
  style.bottom = img.gradientTo.a > 0.0f ? img.gradientTo * multiply : style.top;
  // The outline follows only the alpha of the multiplier: it fades with the image but is not
  // recoloured by a tint.
  style.outline = img.outlineColor * glm::vec4(1, 1, 1, multiply.a);
  style.outlineWidth = img.outlineWidth;
  // Radial fills travel in the style, while horizontal and vertical ones become the rectangle from
  // fillPart().
  if (img.fillMethod == FillMethod::Radial360) {
    style.fillAmount = std::clamp(img.fillAmount, 0.0f, 1.0f);
    style.fillClockwise = img.fillClockwise;
    style.fillOrigin = img.fillOrigin;
  }
  const SpriteContext c{out, img, m, rect, style, fillPart(img, rect), pressed};
  const std::string_view sprite = img.sprite;
  if (sprite.starts_with("icon/")) return drawIconSprite(c, sprite.substr(5));
  ShapeStyle s = style;
  if (sprite == "rounded") {
    s.param = img.cornerRadius;
    c.draw(UiShape::Box, rect, s);
  } else if (sprite == "circle") {
    c.draw(UiShape::Ellipse, rect, s);
  } else if (sprite == "pill") {
    // Half the shorter side rounds the ends fully: a 200x40 pill gets a radius of 20.
    s.param = c.minSide() * 0.5f;
    c.draw(UiShape::Box, rect, s);
  } else if (sprite == "ring") {
    // The image's colour moves to the outline and the inside turns transparent, leaving a band 12%
    // of the shorter side wide unless a width is set.
    s.outline = style.top;
    s.outlineWidth = img.outlineWidth > 0.0f ? img.outlineWidth : c.minSide() * 0.12f;
    s.top = s.bottom = glm::vec4(0.0f);
    c.draw(UiShape::Ellipse, rect, s);
  } else if (sprite == "shadow") {
    s.softness = img.cornerRadius > 0.0f ? img.cornerRadius : 16.0f;
    s.param = s.softness;
    c.draw(UiShape::Box, rect, s);
  } else if (sprite == "panel") {
    drawPanel(c);
  } else if (sprite == "button") {
    drawButton(c);
  } else if (sprite == "star") {
    s.param = 0.5f;
    c.draw(UiShape::Star, rect, s);
  } else if (sprite == "heart") {
    c.draw(UiShape::Heart, rect, s);
  } else if (sprite == "triangle") {
    c.draw(UiShape::Triangle, rect, s);
  } else if (sprite == "gear") {
    s.param = 8.0f;
    c.draw(UiShape::Gear, rect, s);
  } else if (sprite == "ticket") {
    s.param = img.cornerRadius;
    c.draw(UiShape::Ticket, rect, s);
  } else {
    // An empty or unknown sprite name ends here as a plain box, and cornerRadius is not applied.
    c.draw(UiShape::Box, rect, s);
  }
}

void UiCanvasBuilder::drawText(UiGeometry& out, const Text& text, const glm::mat3& m, const UiRect& rect,
                               const glm::vec4& multiply) {
  if (text.text.empty()) return;
  UiTextStyle style;
  style.layout.fontSize = text.fontSize;
  style.layout.width = rect.size.x;
  style.layout.height = rect.size.y;
  style.layout.align = text.align;
  style.layout.wrap = text.wrap;
  style.layout.bestFit = text.bestFit;
  style.layout.minSize = text.minSize;
  style.multiply = multiply;
  style.outline = text.outlineColor;
  // A fully transparent outline gets width 0, whatever width the Text asks for.
  style.outlineWidth = text.outlineColor.a > 0.0f ? text.outlineWidth : 0.0f;
  style.bold = text.bold;
  text_.draw(out, m, rect, text.runs(), style, &text);
}

namespace {

// Whether the selectable that tints this item is held down (the "button" sprite flattens).
bool pressedFor(const UiDrawItem& item) {
  // Looks at the item's own node, then its parent, and no higher. The graphic must also be the
  // selectable's target, so a label inside a button does not count as pressed.
  for (const Node* n = item.node; n; n = n->parent()) {
    if (const auto* sel = n->getComponent<Selectable>(); sel && sel->graphic() == item.graphic) return sel->pressed();
    if (n != item.node) break;  // the target graphic sits on the selectable's node or a child of it
  }
  return false;
}

}  // namespace

void UiCanvasBuilder::build(Scene& scene, UiGeometry& out) {
  collectUiDrawList(scene.engine().ui(), items_);
  for (const UiDrawItem& item : items_) {
    std::optional<ClipRect> clip;
    // The item's clip is already in screen space, hence the identity matrix; this call only rounds
    // it to whole pixels.
    if (item.clipped) clip = clipOf(glm::mat3(1.0f), item.clip, std::nullopt);
    // Set for unclipped items too, or they would inherit the clip of the item before.
    out.setClip(clip);
    // Group alpha scales only the alpha, so a fading group keeps its colours.
    const glm::vec4 multiply = item.tint * glm::vec4(1, 1, 1, item.groupAlpha);
    if (item.image)
      drawImage(out, *item.image, item.toScreen, item.rect, multiply, pressedFor(item));
    else if (item.text)
      drawText(out, *item.text, item.toScreen, item.rect, multiply);
  }
  // Clears the last item's clip so that it does not cut geometry added to out later.
  out.setClip(std::nullopt);
}

}  // namespace gr
