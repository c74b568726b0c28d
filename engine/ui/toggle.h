#pragma once
// Toggle: an on/off switch; a click flips it (a grouped toggle that is on stays on unless the
// group allows switching off). `graphic` (the checkmark) is enabled exactly while on.
// Scene-file fields: those of Selectable, "isOn", "graphic" (path), "group" (path to a node
// with a ToggleGroup).
#include "engine/ui/layout_driver.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace gr {

class ToggleGroup;

class Toggle : public Selectable, public LayoutDriver {
 public:
  NodeLink graphicNode;
  NodeLink group;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void setIsOn(bool on);  // notifies when it changes
  void setIsOnWithoutNotify(bool on);
  ToggleGroup* toggleGroup() const;

  void onPointerClick(const PointerEvent& e) override;
  void applyLayout(Node& node, const UiRect& rect) override;
  void onAttach() override;
  void onDetach() override;
  void deserialize(const nlohmann::json& data) override;

 private:
  void set(bool on, bool notify);
  void syncGraphic();
  bool isOn_ = false;
};

}  // namespace gr
