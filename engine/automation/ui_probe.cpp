#include "engine/automation/ui_probe.h"

#include <cstdio>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"

namespace gr::automation {
namespace {

// The finger automation taps with: far above the ids a test's own touches use.
constexpr int kTapTouchId = 99;

bool isAtOrBelow(const Node* hit, const Node& node) {
  for (const Node* n = hit; n; n = n->parent())
    if (n == &node) return true;
  return false;
}

// The camera the renderer draws through: the active one with the highest depth.
const Camera* viewCamera(const Scene& scene) {
  std::vector<Camera*> cameras;
  for (const Node* root : scene.roots()) root->getComponentsInChildren<Camera>(cameras);
  const Camera* best = nullptr;
  for (const Camera* c : cameras)
    if (!best || c->depth > best->depth) best = c;
  return best;
}

// Where the view camera shows a world point, in reference pixels (nullopt behind it or without one).
std::optional<glm::vec2> worldToReference(Engine& engine, const glm::vec3& world) {
  const Camera* camera = viewCamera(engine.scene());
  if (!camera) return std::nullopt;
  const glm::vec2 viewport = engine.ui().screenSize();
  const glm::vec3 p = camera->worldToScreen(world, viewport);
  if (p.z < 0.0f) return std::nullopt;
  return engine.ui().screenToReference({p.x, viewport.y - p.y});  // top-left, y down -> y up
}

std::string pointText(glm::vec2 p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "[%.0f, %.0f]", p.x, p.y);
  return buf;
}

}  // namespace

NodeProbe probeNode(Engine& engine, Node& node) {
  NodeProbe probe;
  const Text* text = node.getComponent<Text>();
  if (!text) text = node.getComponentInChildren<Text>(true);
  if (text) probe.text = text->text;
  if (const Image* image = node.getComponent<Image>()) probe.fill = image->fillAmount;
  if (const Selectable* selectable = node.getComponent<Selectable>()) probe.interactable = selectable->isInteractable();
  if (canvasOf(node))
    probe.screen = engine.ui().screenToReference(screenRectOf(node).center());
  else
    probe.screen = worldToReference(engine, node.position());
  return probe;
}

std::optional<glm::vec2> clickButton(Engine& engine, Node& node, float dt, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<glm::vec2> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const Selectable* selectable = node.getComponent<Selectable>();
  if (!selectable) return fail("'" + node.path() + "' has no button");
  if (!selectable->isInteractable()) return fail("'" + node.path() + "' is not interactable");
  if (!canvasOf(node)) return fail("'" + node.path() + "' is not under a canvas");
  const glm::vec2 at = screenRectOf(node).center();
  const glm::vec2 reference = engine.ui().screenToReference(at);
  Node* hit = engine.ui().raycast(at);
  if (!hit)
    return fail("nothing takes the pointer at " + pointText(reference) + " ('" + node.path() +
                "' draws no raycast target there)");
  if (!isAtOrBelow(hit, node)) {
    return fail("'" + hit->path() + "' takes the hit at " + pointText(reference) + ", over '" + node.path() + "'");
  }
  // The real pointer path: down in one frame, up in the next, as a quick tap.
  engine.input().injectTouch(kTapTouchId, TouchPhase::Began, at.x, at.y);
  engine.frame(dt);
  engine.input().injectTouch(kTapTouchId, TouchPhase::Ended, at.x, at.y);
  engine.frame(dt);
  return reference;
}

}  // namespace gr::automation
