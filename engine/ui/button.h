#pragma once
// Button: runs its onClick listeners when a pointer goes down and comes up on it, while it is
// interactable. Scene-file fields: those of Selectable (selectable.h).
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace gr {

class Button : public Selectable {
 public:
  UiEvent<> onClick;

  // Clicks from code (automation, tests): the same rules as a pointer click.
  bool click();

  void onPointerClick(const PointerEvent& e) override;
  void deserialize(const nlohmann::json& data) override;
};

}  // namespace gr
