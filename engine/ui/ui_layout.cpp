#include "engine/ui/ui_layout.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace gr {

namespace {

glm::mat3 translate(glm::vec2 t) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(t, 1.0f);
  return m;
}

// Measures where the x axis lands in the xy plane, so a plain z rotation gives its own angle.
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

const Canvas* ownCanvas(const Node& node) {
  for (const auto& c : node.components())
    if (auto* canvas = dynamic_cast<const Canvas*>(c.get())) return canvas;
  return nullptr;
}

// The node's cached space, filled from its parent's (itself filled first) when stale. Every node
// up to the root is filled on the way, so the next query below them costs one lookup.
const Node::UiCache& cachedSpace(const Node& node, const EventSystem& ui) {
  const uint64_t epoch = ui.layoutEpoch();
  if (const Node::UiCache* hit = node.uiCache(epoch)) return *hit;
  Node::UiCache out;
  out.epoch = epoch;
  const Node::UiCache* parent = node.parent() ? &cachedSpace(*node.parent(), ui) : nullptr;
  if (parent && parent->canvas) {
    const UiSpace space = childSpace(node, {{parent->rectMin, parent->rectSize}, parent->toCanvas});
    out.rectMin = space.rect.min;
    out.rectSize = space.rect.size;
    out.toCanvas = space.toCanvas;
    out.canvas = parent->canvas;
    out.canvasScale = parent->canvasScale;
  } else if (const Canvas* canvas = ownCanvas(node)) {
    out.rectSize = canvas->sizeFor(ui.screenSize());
    out.canvas = canvas;
    out.canvasScale = canvas->scaleFor(ui.screenSize());
  }
  node.setUiCache(out);
  return *node.uiCache(epoch);
}

const Canvas* canvasComponentOf(const Node& node) {
  return static_cast<const Canvas*>(cachedSpace(node, node.scene().engine().ui()).canvas);
}

}  // namespace

// With a parent 100 wide, anchors 0 and 1, sizeDelta -20, pivot 0.5 and no anchoredPosition, the
// size is 80, the pivot lands at 50 and the rect runs from 10 to 90.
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
  // All four corners are needed because rotation can make any of them the extreme; a 4 by 2 rect
  // turned 90 degrees gets bounds of 2 by 4.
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

Canvas* canvasOf(const Node& node) { return const_cast<Canvas*>(canvasComponentOf(node)); }

float canvasScaleOf(const Node& node) { return cachedSpace(node, node.scene().engine().ui()).canvasScale; }

std::optional<UiSpace> uiSpaceOf(const Node& node) {
  EventSystem& ui = node.scene().engine().ui();
  if (!cachedSpace(node, ui).canvas) return std::nullopt;
  ui.updateLayout();
  return laidOutSpaceOf(node);
}

std::optional<UiSpace> laidOutSpaceOf(const Node& node) {
  const Node::UiCache& c = cachedSpace(node, node.scene().engine().ui());
  if (!c.canvas) return std::nullopt;
  return UiSpace{{c.rectMin, c.rectSize}, c.toCanvas};
}

UiRect referenceRectOf(const Node& node) {
  const auto space = uiSpaceOf(node);
  return space ? transformBounds(space->toCanvas, space->rect) : UiRect{};
}

UiRect screenRectOf(const Node& node) {
  node.scene().engine().ui().updateLayout();
  return laidOutScreenRectOf(node);
}

UiRect laidOutScreenRectOf(const Node& node) {
  const Node::UiCache& c = cachedSpace(node, node.scene().engine().ui());
  if (!c.canvas) return {};
  const UiRect r = transformBounds(c.toCanvas, {c.rectMin, c.rectSize});
  return {r.min * c.canvasScale, r.size * c.canvasScale};
}

std::optional<glm::vec2> screenToLocal(const Node& node, glm::vec2 screenPoint) {
  const auto space = uiSpaceOf(node);
  // A scale of zero on the node or an ancestor makes the matrix impossible to invert.
  if (!space || std::abs(glm::determinant(space->toCanvas)) < 1e-12f) return std::nullopt;
  return transformPoint(glm::inverse(space->toCanvas), screenPoint / canvasScaleOf(node));
}

glm::vec2 localToScreen(const Node& node, glm::vec2 localPoint) {
  const auto space = uiSpaceOf(node);
  if (!space) return localPoint;
  return transformPoint(space->toCanvas, localPoint) * canvasScaleOf(node);
}

void setRect(Node& node, const RectTransform& rt) {
  if (!node.rect || *node.rect != rt) node.rectTransform() = rt;
}

void placePivotAt(Node& node, glm::vec2 screenPoint) {
  const Node* parent = node.parent();
  if (!parent) return;
  const auto local = screenToLocal(*parent, screenPoint);
  const auto parentSpace = uiSpaceOf(*parent);
  if (!local || !parentSpace) return;
  const UiRect& p = parentSpace->rect;
  RectTransform& rt = node.rectTransform();  // after the queries: the write marks the node stale
  const glm::vec2 aMin = p.min + p.size * rt.anchorMin;
  const glm::vec2 aMax = p.min + p.size * rt.anchorMax;
  rt.anchoredPosition = *local - (aMin + (aMax - aMin) * rt.pivot) - glm::vec2(node.localPosition());
}

}  // namespace gr
