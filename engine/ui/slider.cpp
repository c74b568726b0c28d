#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_json.h"
#include "engine/ui/ui_layout.h"

namespace gr {

float Slider::normalizedValue() const {
  // Equal limits would make the division below one by zero.
  if (maxValue == minValue) return 0.0f;
  // Also holds with minValue above maxValue: from 10 to 0, value 4 gives -6 / -10 = 0.6.
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }
void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

void Slider::set(float v, bool notify) {
  // std::clamp requires its lower bound first, so limits given in descending order are sorted
  // here.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == value_) return;
  value_ = v;
  applyLayout(node(), {});
  if (notify) onValueChanged.invoke(value_);
}

void Slider::setFromPointer(glm::vec2 screen) {
  Node* track = &node();
  if (Node* h = handleRect.get(node()); h && h->parent())
    track = h->parent();
  else if (Node* f = fillRect.get(node()); f && f->parent())
    track = f->parent();
  const auto local = screenToLocal(*track, screen);
  const auto space = uiSpaceOf(*track);
  if (!local || !space) return;
  const int axis = directionAxis(direction);
  const float extent = space->rect.size[axis];
  if (extent <= 0.0f) return;
  // A pointer 50 along a track of 200 gives 0.25, or 0.75 when reversed; on a 0..10 slider 0.75
  // becomes 7.5, which wholeNumbers rounds to 8.
  float t = std::clamp(((*local)[axis] - space->rect.min[axis]) / extent, 0.0f, 1.0f);
  if (directionReversed(direction)) t = 1.0f - t;
  setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEvent& e) {
  Selectable::onPointerDown(e);
  if (isInteractable()) setFromPointer(e.position);
}

void Slider::onDrag(const PointerEvent& e) {
  // Checked on each move, so a slider disabled during a drag stops following the pointer.
  if (isInteractable()) setFromPointer(e.position);
}

void Slider::applyLayout(Node&, const UiRect&) {
  const int axis = directionAxis(direction);
  const bool rev = directionReversed(direction);
  const float t = normalizedValue();
  if (Node* f = fillRect.get(node())) {
    RectTransform rt = f->rect ? *f->rect : RectTransform{};
    rt.anchorMin = glm::vec2(0.0f);
    rt.anchorMax = glm::vec2(1.0f);
    if (rev)
      rt.anchorMin[axis] = 1.0f - t;
    else
      rt.anchorMax[axis] = t;
    setRect(*f, rt);
  }
  if (Node* h = handleRect.get(node())) {
    RectTransform rt = h->rect ? *h->rect : RectTransform{};
    rt.anchorMin = glm::vec2(0.0f);
    rt.anchorMax = glm::vec2(1.0f);
    rt.anchorMin[axis] = rt.anchorMax[axis] = rev ? 1.0f - t : t;
    setRect(*h, rt);
  }
}

void Slider::onAttach() { registerDriver(engine().ui(), node()); }
void Slider::onDetach() { unregisterDriver(); }

void Slider::deserialize(const nlohmann::json& data) {
  UiJson in(data);
  readSelectable(in);
  in.read("minValue", minValue);
  in.read("maxValue", maxValue);
  in.read("wholeNumbers", wholeNumbers);
  in.readEnum("direction", direction,
              {{"LeftToRight", UiDirection::LeftToRight},
               {"RightToLeft", UiDirection::RightToLeft},
               {"BottomToTop", UiDirection::BottomToTop},
               {"TopToBottom", UiDirection::TopToBottom}});
  in.read("fillRect", fillRect);
  in.read("handleRect", handleRect);
  float v = value_;
  // Read after the limits and wholeNumbers, which the rounding and clamping below depend on: with
  // limits 0..10, a stored 12 loads as 10.
  in.read("value", v);
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  value_ = std::clamp(wholeNumbers ? std::round(v) : v, lo, hi);
  in.finish();
}

}  // namespace gr
