#include "engine/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_json.h"
#include "engine/ui/ui_layout.h"

namespace gr {

void Scrollbar::setValue(float v) { set(v, true); }
void Scrollbar::setValueWithoutNotify(float v) { set(v, false); }

void Scrollbar::set(float v, bool notify) {
  v = std::clamp(v, 0.0f, 1.0f);
  // Snaps to the nearest of evenly spaced stops: 5 steps turn 0.6 into round(2.4) / 4 = 0.5. One
  // step would divide by zero.
  if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
  if (v == value_) return;
  value_ = v;
  applyLayout(node(), {});
  if (notify) onValueChanged.invoke(value_);
}

void Scrollbar::setSize(float s) {
  size_ = std::clamp(s, 0.0f, 1.0f);
  applyLayout(node(), {});
}

void Scrollbar::setFromPointer(glm::vec2 screen) {
  Node* h = handleRect.get(node());
  Node* track = h && h->parent() ? h->parent() : &node();
  const auto local = screenToLocal(*track, screen);
  const auto space = uiSpaceOf(*track);
  if (!local || !space) return;
  const int axis = directionAxis(direction);
  const float extent = space->rect.size[axis];
  const float handle = extent * size_;
  // A handle as long as the track has no travel, and the division below would be by zero.
  if (extent - handle <= 0.0f) return;
  // On a track of 200 with size 0.2 the handle is 40 long; a pointer 120 along gives (120 - 20) /
  // 160 = 0.625.
  float t = std::clamp(((*local)[axis] - space->rect.min[axis] - handle * 0.5f) / (extent - handle), 0.0f, 1.0f);
  if (directionReversed(direction)) t = 1.0f - t;
  setValue(t);
}

void Scrollbar::onPointerDown(const PointerEvent& e) {
  Selectable::onPointerDown(e);
  if (isInteractable()) setFromPointer(e.position);
}

void Scrollbar::onDrag(const PointerEvent& e) {
  if (isInteractable()) setFromPointer(e.position);
}

void Scrollbar::applyLayout(Node&, const UiRect&) {
  Node* h = handleRect.get(node());
  if (!h) return;
  const int axis = directionAxis(direction);
  const float pos = directionReversed(direction) ? 1.0f - value_ : value_;
  RectTransform rt = h->rect ? *h->rect : RectTransform{};
  rt.anchorMin = glm::vec2(0.0f);
  rt.anchorMax = glm::vec2(1.0f);
  rt.anchorMin[axis] = pos * (1.0f - size_);
  rt.anchorMax[axis] = rt.anchorMin[axis] + size_;
  setRect(*h, rt);
}

void Scrollbar::onAttach() { registerDriver(engine().ui(), node()); }
void Scrollbar::onDetach() { unregisterDriver(); }

void Scrollbar::deserialize(const nlohmann::json& data) {
  UiJson in(data);
  readSelectable(in);
  in.readEnum("direction", direction,
              {{"LeftToRight", UiDirection::LeftToRight},
               {"RightToLeft", UiDirection::RightToLeft},
               {"BottomToTop", UiDirection::BottomToTop},
               {"TopToBottom", UiDirection::TopToBottom}});
  in.read("numberOfSteps", numberOfSteps);
  in.read("handleRect", handleRect);
  float v = value_, s = size_;
  in.read("value", v);
  in.read("size", s);
  // Written straight to the fields, so loading neither notifies nor touches the handle.
  value_ = std::clamp(v, 0.0f, 1.0f);
  size_ = std::clamp(s, 0.0f, 1.0f);
  in.finish();
}

}  // namespace gr
