#pragma once
// Scrollbar: a handle of length `size` (0..1 of the track) at position `value` (0..1). Used as a
// scroll view's bar and, with size as the fill, as a progress bar. Pressing or dragging centres
// the handle on the pointer. `handleRect`'s anchors are driven; its track is its parent.
// Scene-file fields: those of Selectable, "value", "size", "numberOfSteps" (0: continuous),
// "direction" (as Slider), "handleRect" (path).
#include "engine/ui/layout_driver.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_direction.h"
#include "engine/ui/ui_event.h"

namespace gr {

class Scrollbar : public Selectable, public LayoutDriver {
 public:
  UiDirection direction = UiDirection::LeftToRight;
  int numberOfSteps = 0;
  NodeLink handleRect;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void setValue(float v);  // clamped to 0..1 and to the steps; notifies when it changes
  void setValueWithoutNotify(float v);
  float size() const { return size_; }
  void setSize(float s);  // clamped to 0..1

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
  float size_ = 0.2f;
};

}  // namespace gr
