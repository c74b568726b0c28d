/*
 * Scrolls a content node by changing its anchoredPosition, with view and content both measured in
 * the space of the content's parent. bounds() supplies the two rectangles and clampOffset() turns
 * them into a correction, which clampContent() and onDrag() apply. A change of position ends in
 * moved(), which updates the linked scroll bars and then notifies listeners. A drag needs
 * onBeginDrag() first, since onDrag() works from the start positions saved there.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/ui_json.h"
#include "engine/ui/ui_layout.h"

namespace gr {

bool ScrollRect::bounds(Bounds& out) const {
  Node* c = content.get(node());
  if (!c || !c->parent()) return false;
  const Node* view = viewport.get(node());
  if (!view) view = &node();
  const auto parentSpace = uiSpaceOf(*c->parent());
  const auto viewSpace = uiSpaceOf(*view);
  // A determinant near zero means the parent is scaled flat, and its matrix has no usable inverse.
  if (!parentSpace || !viewSpace || std::abs(glm::determinant(parentSpace->toCanvas)) < 1e-12f) return false;
  const UiSpace cs = childSpace(*c, *parentSpace);
  const glm::mat3 toParent = glm::inverse(parentSpace->toCanvas);
  out.view = transformBounds(toParent * viewSpace->toCanvas, viewSpace->rect);
  UiRect b = transformBounds(toParent * cs.toCanvas, cs.rect);
  const glm::vec2 pivot = c->rect ? c->rect->pivot : glm::vec2(0.5f);
  // Content smaller than the view is grown to the view's size about its pivot, which leaves it no
  // room to scroll. With a view of 0..100, content of 40..100 and pivot 1, 40 is missing: min
  // becomes 0 and the top stays at 100.
  for (int a = 0; a < 2; ++a) {
    const float missing = out.view.size[a] - b.size[a];
    if (missing > 0.0f) {
      b.min[a] -= missing * pivot[a];
      b.size[a] = out.view.size[a];
    }
  }
  out.content = b;
  return true;
}

glm::vec2 ScrollRect::clampOffset(const Bounds& b) const {
  glm::vec2 offset(0.0f);
  for (int a = 0; a < 2; ++a) {
    if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
    // With a view of 0..100, content at 10..210 gives minOffset -10 and moves back by 10; content
    // at -150..50 gives maxOffset 50 and moves up by 50.
    const float minOffset = b.view.min[a] - b.content.min[a];
    const float maxOffset = b.view.max()[a] - b.content.max()[a];
    if (minOffset < -0.001f)
      offset[a] = minOffset;
    else if (maxOffset > 0.001f)
      offset[a] = maxOffset;
  }
  return offset;
}

void ScrollRect::clampContent() {
  Bounds b;
  Node* c = content.get(node());
  if (!c || !bounds(b)) return;
  const glm::vec2 offset = clampOffset(b);
  if (offset == glm::vec2(0.0f)) return;
  c->rectTransform().anchoredPosition += offset;
  moved();
}

glm::vec2 ScrollRect::normalizedPosition() const {
  Bounds b;
  if (!bounds(b)) return glm::vec2(0.0f);
  const Node* c = content.get(node());
  const glm::vec2 pivot = c && c->rect ? c->rect->pivot : glm::vec2(0.5f);
  glm::vec2 p(0.0f);
  for (int a = 0; a < 2; ++a) {
    const float hidden = b.content.size[a] - b.view.size[a];
    if (hidden <= 0.001f)
      p[a] = pivot[a];  // all of it shows; it sits where its pivot puts it
    else
      p[a] = (b.view.min[a] - b.content.min[a]) / hidden;
  }
  return p;
}

void ScrollRect::setNormalizedPosition(glm::vec2 p) {
  Bounds b;
  Node* c = content.get(node());
  if (!c || !bounds(b)) return;
  glm::vec2 delta(0.0f);
  for (int a = 0; a < 2; ++a) {
    const float hidden = b.content.size[a] - b.view.size[a];
    if (hidden <= 0.0f) continue;
    // With the view's min at 0 and 200 hidden, p 0.25 puts the content's min at -50.
    const float wantMin = b.view.min[a] - std::clamp(p[a], 0.0f, 1.0f) * hidden;
    delta[a] = wantMin - b.content.min[a];
  }
  if (delta == glm::vec2(0.0f)) return;
  c->rectTransform().anchoredPosition += delta;
  moved();
}

void ScrollRect::moved() {
  Bounds b;
  if (!bounds(b)) return;
  const glm::vec2 p = normalizedPosition();
  auto sync = [&](const NodeLink& link, int a) {
    Node* n = link.get(node());
    Scrollbar* bar = n ? n->getComponent<Scrollbar>() : nullptr;
    if (!bar) return;
    bar->setSize(b.content.size[a] > 0.0f ? b.view.size[a] / b.content.size[a] : 1.0f);
    // Without notify, so the bar does not fire its own onValueChanged for a move made here.
    bar->setValueWithoutNotify(p[a]);
  };
  sync(horizontalScrollbar, 0);
  sync(verticalScrollbar, 1);
  onValueChanged.invoke(p);
}

void ScrollRect::onBeginDrag(const PointerEvent& e) {
  Node* c = content.get(node());
  // Cleared first, so a start that fails makes onDrag() ignore the moves that follow.
  dragging_ = false;
  if (!c || !c->parent()) return;
  // From the press, not from where the threshold was crossed: the content stays under the finger.
  const auto local = screenToLocal(*c->parent(), e.pressPosition);
  if (!local) return;
  dragStartPointer_ = *local;
  dragStartContent_ = c->rectTransform().anchoredPosition;
  dragging_ = true;
}

void ScrollRect::onDrag(const PointerEvent& e) {
  Node* c = content.get(node());
  if (!dragging_ || !c || !c->parent()) return;
  const auto local = screenToLocal(*c->parent(), e.position);
  if (!local) return;
  // Measured from the start of the drag, not summed per event, so distance lost to clamping does
  // not leave the content offset from the finger when it comes back.
  glm::vec2 moveBy = *local - dragStartPointer_;
  if (!horizontal) moveBy.x = 0.0f;
  if (!vertical) moveBy.y = 0.0f;
  RectTransform& rt = c->rectTransform();
  const glm::vec2 before = rt.anchoredPosition;
  rt.anchoredPosition = dragStartContent_ + moveBy;
  Bounds b;
  // The new position must be written before this, because bounds() measures the content where it
  // now stands.
  if (bounds(b)) rt.anchoredPosition += clampOffset(b);
  if (rt.anchoredPosition != before) moved();
}

void ScrollRect::deserialize(const nlohmann::json& data) {
  UiJson in(data);
  in.read("content", content);
  in.read("viewport", viewport);
  in.read("horizontalScrollbar", horizontalScrollbar);
  in.read("verticalScrollbar", verticalScrollbar);
  in.read("horizontal", horizontal);
  in.read("vertical", vertical);
  in.finish();
}

}  // namespace gr
