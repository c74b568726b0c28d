#pragma once
// Slider: a value between minValue and maxValue, shown by `fillRect` (its anchors span 0..value)
// and `handleRect` (anchored at the value). Pressing or dragging sets the value from the pointer
// along the track: the handle's parent, else the fill's parent, else the slider's own rect.
// Scene-file fields: those of Selectable, "minValue", "maxValue", "value", "wholeNumbers",
// "direction" ("LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"), "fillRect",
// "handleRect" (paths).
#include "engine/ui/layout_driver.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_direction.h"
#include "engine/ui/ui_event.h"

namespace gr {

class Slider : public Selectable, public LayoutDriver {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  UiDirection direction = UiDirection::LeftToRight;
  NodeLink fillRect;
  NodeLink handleRect;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void setValue(float v);  // clamped (and rounded for wholeNumbers); notifies when it changes
  void setValueWithoutNotify(float v);
  float normalizedValue() const;
  void setNormalizedValue(float t);

  bool handlesDrag() const override { return true; }
  bool usesDragThreshold() const override { return false; }
  void onPointerDown(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void applyLayout(Node& node, const UiRect& rect) override;
  void onAttach() override;
  void onDetach() override;
  void deserialize(const nlohmann::json& data) override;

 private:
  void set(float v, bool notify);
  void setFromPointer(glm::vec2 screen);
  float value_ = 0.0f;
};

}  // namespace gr
