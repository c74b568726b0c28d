/*
 * Builds a short tap effect and lets tweens run it to its end. spawn instantiates the prefab and
 * places it under the pointer; awake adds the scattered copies, opens the ring and starts the
 * group fade, whose completion destroys the node. There is no per-frame code, so that fade alone
 * ends the effect.
 */
#include "game/widgets/effectMouseClick.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_json.h"

namespace {

const gr::Canvas* canvasAbove(const gr::Node& node) {
  for (const gr::Node* n = &node; n; n = n->parent())
    if (const auto* c = n->getComponent<gr::Canvas>()) return c;
  return nullptr;
}

void copyImage(const gr::Image& from, gr::Image& to) {
  to.color = from.color;
  to.sprite = from.sprite;
  to.cornerRadius = from.cornerRadius;
  to.gradientTo = from.gradientTo;
  to.outlineColor = from.outlineColor;
  to.outlineWidth = from.outlineWidth;
  to.raycastTarget = false;  // a tap effect never eats the next tap
}

}  // namespace

glm::vec2 effectMouseClick::localPoint(glm::vec2 pointer, float scale, glm::vec2 canvasSize) {
  // Written as a negation so that NaN is caught as well as zero and negative scales.
  if (!(scale > 0.0f)) scale = 1.0f;
  // Pointer (1440, 540) at scale 1.5 on a 1280x720 canvas: (960, 360) - (640, 360) = (320, 0) from
  // the centre.
  return pointer / scale - canvasSize * 0.5f;
}

effectMouseClick* effectMouseClick::spawn(gr::Node& layer, glm::vec2 pointer) {
  gr::Engine& engine = layer.scene().engine();
  const glm::vec2 screen = engine.ui().screenSize();
  const gr::Canvas* canvas = canvasAbove(layer);
  const float scale = canvas ? canvas->scaleFor(screen) : engine.ui().referenceScale();
  const glm::vec2 size = canvas ? canvas->sizeFor(screen) : screen / scale;
  gr::Node* n = layer.scene().instantiatePrefab("effectMouseClick", &layer);
  auto* effect = n ? n->getComponent<effectMouseClick>() : nullptr;
  if (!effect) {
    gr::log::error("widgets", "Failed to spawn 'effectMouseClick': the prefab has no effectMouseClick component");
    // The prefab was built but lacks the component that would end it, so it would stay on the
    // layer.
    if (n) n->destroy();
    return nullptr;
  }
  // Copies and ring are below this node, so they move with it.
  n->rectTransform().anchoredPosition = localPoint(pointer, scale, size);
  return effect;
}

void effectMouseClick::deserialize(const nlohmann::json& data) {
  gr::UiJson in(data);
  in.read("picture", picture);
  in.finish();
}

void effectMouseClick::awake() {
  const gr::Node* templ = picture.get(node());
  const gr::Image* image = templ ? templ->getComponent<gr::Image>() : nullptr;
  // Without a picture there are no copies, but the effect still fades and frees itself.
  if (image)
    for (int i = 1; i <= kCopies; ++i) addCopy(*templ, *image, i);
  gr::Node* self = &node();
  // The ring, when the artwork has one, opens out as the sparks fade.
  if (gr::Node* ring = self->find("ring")) {
    ring->setLocalScale(glm::vec3(0.4f));
    gr::tween::scale(*ring, 1.25f, kSeconds).ease(gr::Ease::OutCubic);
  }
  auto* group = self->getComponent<gr::CanvasGroup>();
  if (!group) group = &self->addComponent<gr::CanvasGroup>();
  // The copies already ignore taps; this is for the rest of the artwork, such as the ring.
  group->blocksRaycasts = false;
  gr::CanvasGroup* g = group;
  gr::tween::to<float>(
      *self, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 0.0f, kSeconds)
      .ease(gr::Ease::InQuad)
      .onComplete([self] { self->destroy(); });
}

void effectMouseClick::addCopy(const gr::Node& templ, const gr::Image& image, int i) {
  gr::Random& random = engine().random();
  // Reach is 30, 20, 10 and the scale below 0.7, 0.4, 0.1. A fourth copy would get reach 0 and
  // scale -0.2, so raising kCopies means changing both formulas.
  const int reach = 30 - 10 * (i - 1);
  gr::Node& copy = node().createChild(templ.name() + "_" + std::to_string(i));
  copy.rectTransform() = templ.rect ? *templ.rect : gr::RectTransform{};
  // Must follow the copy of the whole rect, which would overwrite the scattered position.
  copy.rectTransform().anchoredPosition = {static_cast<float>(random.range(-reach, reach)),
                                           static_cast<float>(random.range(-reach, reach))};
  copy.setLocalScale(templ.localScale() * (1.0f - 0.3f * static_cast<float>(i)));
  auto& img = copy.addComponent<gr::Image>();
  copyImage(image, img);
  // Set after copyImage, which brings the template's opacity, and before the fade that starts from
  // it.
  img.color.a = random.range(0.2f, 0.8f);
  gr::tween::fade(img, 0.0f, kSeconds);
}
