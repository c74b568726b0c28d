/*
 * Builds a hat's icon out of tinted basic shapes, so a hat needs no image of its own. deserialize
 * reads the hat id, awake fits an 80 x 80 drawing box to the node, and draw adds one child per
 * shape through Pen, whose count ends up in parts_. Drawing happens in awake alone, so the id and
 * the node's size must be set before it.
 */
#include "game/shop/HatPicture.h"

#include <algorithm>

#include "engine/core/content_fields.h"
#include "engine/ui/image.h"
#include "game/shop/HatLook.h"

namespace {

struct Pen {
  gr::Node& parent;
  float s;  // reference pixels per unit of the 80 x 80 drawing box
  int count = 0;

  // Position, size and radius all scale by s, which keeps the proportions: at s = 0.5 a 50 x 44
  // part becomes 25 x 22.
  gr::Image& add(const char* sprite, const glm::vec3& color, glm::vec2 pos, glm::vec2 size, float degrees = 0.0f,
                 float radius = 0.0f) {
    gr::Node& n = parent.createChild("Part");
    n.rectTransform().anchoredPosition = pos * s;
    n.rectTransform().sizeDelta = size * s;
    if (degrees != 0.0f) n.setLocalEulerAngles({0.0f, 0.0f, degrees});
    auto& image = n.addComponent<gr::Image>();
    image.sprite = sprite;
    image.color = glm::vec4(color, 1.0f);
    image.cornerRadius = radius * s;
    image.outlineColor = glm::vec4(color * 0.55f, 1.0f);  // a darker edge keeps pale hats readable
    // The edge never gets thinner than 1: s = 0.25 would give 0.5 and is raised.
    image.outlineWidth = std::max(1.0f, 2.0f * s);
    // Keeps the shapes from taking touches meant for the button they decorate.
    image.raycastTarget = false;
    ++count;
    return image;
  }
};

// The order of the calls is the layering, with later shapes over earlier ones: the sweatband's
// tails come before its band, the crown's jewels after its body.
void draw(Pen& p, const HatLook& look) {
  const glm::vec3 c = look.color, t = look.trim;
  switch (look.kind) {
    case HatKind::Cap:
      p.add("pill", c, {-4, 4}, {50, 44});
      p.add("pill", c * 0.85f, {8, -16}, {66, 12});
      p.add("pill", t, {-4, 12}, {50, 7});
      p.add("circle", t, {-4, 27}, {9, 9});
      break;
    case HatKind::Beanie:
      p.add("pill", c, {0, 2}, {52, 50});
      p.add("rect", t, {0, 6}, {50, 6});
      p.add("rounded", c * 0.85f, {0, -18}, {60, 16}, 0.0f, 6);
      p.add("circle", t, {0, 29}, {17, 17});
      break;
    case HatKind::TopHat:
      p.add("rounded", c, {0, 8}, {40, 46}, 0.0f, 4);
      p.add("rect", t, {0, -9}, {40, 9});
      p.add("pill", c, {0, -17}, {68, 10});
      break;
    case HatKind::Crown:
      p.add("triangle", c, {-19, 9}, {20, 32});
      p.add("triangle", c, {19, 9}, {20, 32});
      p.add("triangle", c, {0, 12}, {24, 38});
      p.add("rounded", c, {0, -12}, {56, 20}, 0.0f, 4);
      for (glm::vec2 tip : {glm::vec2{-19, 25}, glm::vec2{19, 25}, glm::vec2{0, 31}}) p.add("circle", t, tip, {9, 9});
      p.add("circle", t, {0, -12}, {11, 11});
      break;
    case HatKind::Sweatband:
      p.add("pill", c, {27, -12}, {20, 8}, -35.0f);
      p.add("pill", c, {30, -6}, {20, 8}, -10.0f);
      p.add("pill", c, {0, 0}, {64, 24});
      p.add("pill", t, {0, 0}, {64, 7});
      break;
    case HatKind::Cowboy:
      p.add("circle", c * 0.85f, {0, -12}, {80, 20});
      p.add("rounded", c, {0, 4}, {40, 32}, 0.0f, 12);
      p.add("rect", t, {0, -6}, {40, 7});
      break;
    case HatKind::Santa:
      p.add("triangle", c, {-2, 2}, {60, 58}, -14.0f);
      p.add("pill", t, {0, -20}, {68, 18});
      p.add("circle", t, {5, 31}, {18, 18});
      break;
  }
}

}  // namespace

void HatPicture::deserialize(const nlohmann::json& data) {
  gr::ContentFields in(data);
  in.read("hat", hat);
  in.finish();
}

void HatPicture::awake() {
  const glm::vec2 size = node().rectTransform().sizeDelta;
  // The shorter side sets the scale, so the drawing box fits both ways: 160 x 120 gives 120 / 80 =
  // 1.5. A negative size becomes 0 instead of mirroring the shapes.
  Pen pen{node(), std::max(0.0f, std::min(size.x, size.y)) / 80.0f};
  draw(pen, hatLook(hat));
  parts_ = pen.count;
}
