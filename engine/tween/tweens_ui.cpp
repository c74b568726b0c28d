// Builders for UI components and rects.
#include "engine/scene/node.h"
#include "engine/tween/tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace gr::tween {

namespace {
// Animates one component of a vec2 member: the member pointer picks the field and axis indexes it,
// 0 for x and 1 for y. The other component is not written, so an X and a Y tween can run side by
// side on the same rect.
Tween rectAxis(Node& node, glm::vec2 RectTransform::*field, int axis, float to, float duration) {
  Node* n = &node;
  n->rectTransform();
  // Both lambdas look the rect up through n on every call instead of keeping a reference to it.
  // They hold a raw pointer, so they must not run once the node is gone.
  return tween::to(
      node, [n, field, axis] { return (n->rectTransform().*field)[axis]; },
      [n, field, axis](float v) { (n->rectTransform().*field)[axis] = v; }, to, duration);
}

Tween rect(Node& node, glm::vec2 RectTransform::*field, const glm::vec2& to, float duration) {
  Node* n = &node;
  n->rectTransform();
  return tween::to(
      node, [n, field] { return n->rectTransform().*field; },
      [n, field](const glm::vec2& v) { n->rectTransform().*field = v; }, to, duration);
}
}  // namespace

// Writes color.a and leaves rgb alone. A color() tween running at the same time writes alpha too,
// so the two would overwrite each other.
Tween fade(Graphic& graphic, float alpha, float duration) {
  Graphic* g = &graphic;
  return tween::to(
      graphic, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, duration);
}

Tween color(Graphic& graphic, const glm::vec4& to, float duration) {
  Graphic* g = &graphic;
  return tween::to(
      graphic, [g] { return g->color; }, [g](const glm::vec4& c) { g->color = c; }, to, duration);
}

// The value is stored as it comes; the clamp to 0..1 sits in Image::deserialize, so callers keep
// `to` in that range.
Tween fillAmount(Image& image, float to, float duration) {
  Image* i = &image;
  return tween::to(
      image, [i] { return i->fillAmount; }, [i](float f) { i->fillAmount = f; }, to, duration);
}

Tween anchoredPosition(Node& node, const glm::vec2& to, float duration) {
  return rect(node, &RectTransform::anchoredPosition, to, duration);
}
Tween anchoredPositionX(Node& node, float to, float duration) {
  return rectAxis(node, &RectTransform::anchoredPosition, 0, to, duration);
}
Tween anchoredPositionY(Node& node, float to, float duration) {
  return rectAxis(node, &RectTransform::anchoredPosition, 1, to, duration);
}
Tween sizeDelta(Node& node, const glm::vec2& to, float duration) {
  return rect(node, &RectTransform::sizeDelta, to, duration);
}

}  // namespace gr::tween
