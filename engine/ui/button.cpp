/*
 * Turns a pointer click or a call from code into onClick, through the one interactable check in
 * click().
 */
#include "engine/ui/button.h"

#include "engine/ui/ui_json.h"

namespace gr {

bool Button::click() {
  if (!isInteractable()) return false;
  onClick.invoke();
  return true;
}

void Button::onPointerClick(const PointerEvent&) { click(); }

void Button::deserialize(const nlohmann::json& data) {
  UiJson in(data);
  readSelectable(in);
  in.finish();
}

}  // namespace gr
