#include "engine/ui/ui_layout.h"

#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_driver.h"

namespace gr {

namespace {

glm::mat3 translate(glm::vec2 t) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(t, 1.0f);
  return m;
}

float zAngle(const glm::quat& q) {
  const glm::vec3 x = q * glm::vec3(1.0f, 0.0f, 0.0f);
  return std::atan2(x.y, x.x);
}

RectTransform stretched() {
  RectTransform rt;
  rt.anchorMin = glm::vec2(0.0f);
  rt.anchorMax = glm::vec2(1.0f);
  rt.sizeDelta = glm::vec2(0.0f);
  return rt;
}

Node* canvasNodeOf(const Node& node) {
  Node* found = nullptr;
  for (const Node* n = &node; n; n = n->parent())
    if (n->getComponent<Canvas>()) found = const_cast<Node*>(n);
  return found;
}

glm::vec2 screenSizeOf(const Node& node) { return node.scene().engine().ui().screenSize(); }

// The node's space from the rects as they are (no layout pass).
std::optional<UiSpace> rawSpaceOf(const Node& node) {
  Node* canvasNode = canvasNodeOf(node);
  if (!canvasNode) return std::nullopt;
  std::vector<const Node*> chain;
  for (const Node* n = &node; n != canvasNode; n = n->parent()) chain.push_back(n);
  UiSpace space = canvasRootSpace(canvasNode->getComponent<Canvas>()->sizeFor(screenSizeOf(node)));
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) space = childSpace(**it, space);
  return space;
}

void runDrivers(Node& node, const UiSpace& space) {
  if (!node.activeInHierarchy()) return;
  for (const auto& c : node.components())
    if (auto* d = dynamic_cast<LayoutDriver*>(c.get())) d->applyLayout(node, space.rect);
  for (Node* child : node.children()) runDrivers(*child, childSpace(*child, space));
}

}  // namespace

UiRect layoutRect(const RectTransform& rt, const UiRect& parent) {
  const glm::vec2 aMin = parent.min + parent.size * rt.anchorMin;
  const glm::vec2 aMax = parent.min + parent.size * rt.anchorMax;
  const glm::vec2 size = (aMax - aMin) + rt.sizeDelta;
  const glm::vec2 pivotPos = aMin + (aMax - aMin) * rt.pivot + rt.anchoredPosition;
  return {pivotPos - size * rt.pivot, size};
}

glm::mat3 uiLocalMatrix(const Node& node, const UiRect& rect) {
  const glm::vec2 pivot = node.rect ? node.rect->pivot : glm::vec2(0.5f);
  const glm::vec2 p = rect.min + rect.size * pivot;
  const glm::vec2 offset(node.localPosition());
  const glm::vec2 scale(node.localScale());
  const float a = zAngle(node.localRotation());
  glm::mat3 rs(1.0f);
  rs[0] = glm::vec3(std::cos(a) * scale.x, std::sin(a) * scale.x, 0.0f);
  rs[1] = glm::vec3(-std::sin(a) * scale.y, std::cos(a) * scale.y, 0.0f);
  return translate(p + offset) * rs * translate(-p);
}

glm::vec2 transformPoint(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

UiRect transformBounds(const glm::mat3& m, const UiRect& r) {
  const glm::vec2 c[4] = {r.min, {r.max().x, r.min.y}, r.max(), {r.min.x, r.max().y}};
  glm::vec2 lo = transformPoint(m, c[0]), hi = lo;
  for (int i = 1; i < 4; ++i) {
    const glm::vec2 p = transformPoint(m, c[i]);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, hi - lo};
}

UiSpace canvasRootSpace(glm::vec2 canvasSize) { return {{glm::vec2(0.0f), canvasSize}, glm::mat3(1.0f)}; }

UiSpace childSpace(const Node& child, const UiSpace& parent) {
  const UiRect r = layoutRect(child.rect ? *child.rect : stretched(), parent.rect);
  return {r, parent.toCanvas * uiLocalMatrix(child, r)};
}

Canvas* canvasOf(const Node& node) {
  Node* n = canvasNodeOf(node);
  return n ? n->getComponent<Canvas>() : nullptr;
}

float canvasScaleOf(const Node& node) {
  const Canvas* c = canvasOf(node);
  return c ? c->scaleFor(screenSizeOf(node)) : 1.0f;
}

std::optional<UiSpace> uiSpaceOf(const Node& node) {
  if (!canvasNodeOf(node)) return std::nullopt;
  node.scene().engine().ui().updateLayout();
  return rawSpaceOf(node);
}

UiRect referenceRectOf(const Node& node) {
  const auto space = uiSpaceOf(node);
  return space ? transformBounds(space->toCanvas, space->rect) : UiRect{};
}

UiRect screenRectOf(const Node& node) {
  const UiRect r = referenceRectOf(node);
  const float s = canvasScaleOf(node);
  return {r.min * s, r.size * s};
}

std::optional<glm::vec2> screenToLocal(const Node& node, glm::vec2 screenPoint) {
  const auto space = uiSpaceOf(node);
  if (!space || std::abs(glm::determinant(space->toCanvas)) < 1e-12f) return std::nullopt;
  return transformPoint(glm::inverse(space->toCanvas), screenPoint / canvasScaleOf(node));
}

glm::vec2 localToScreen(const Node& node, glm::vec2 localPoint) {
  const auto space = uiSpaceOf(node);
  if (!space) return localPoint;
  return transformPoint(space->toCanvas, localPoint) * canvasScaleOf(node);
}

void placePivotAt(Node& node, glm::vec2 screenPoint) {
  RectTransform& rt = node.rectTransform();
  const Node* parent = node.parent();
  if (!parent) return;
  const auto local = screenToLocal(*parent, screenPoint);
  const auto parentSpace = uiSpaceOf(*parent);
  if (!local || !parentSpace) return;
  const UiRect& p = parentSpace->rect;
  const glm::vec2 aMin = p.min + p.size * rt.anchorMin;
  const glm::vec2 aMax = p.min + p.size * rt.anchorMax;
  rt.anchoredPosition = *local - (aMin + (aMax - aMin) * rt.pivot) - glm::vec2(node.localPosition());
}

void updateLayout(Node& root) {
  const std::optional<UiSpace> start = rawSpaceOf(root);
  if (!start) return;
  runDrivers(root, *start);
  runDrivers(root, *start);
}

}  // namespace gr
