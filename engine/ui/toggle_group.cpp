/*
 * Loads the setting that decides whether a click may switch off the active toggle.
 */
#include "engine/ui/toggle_group.h"

#include "engine/ui/ui_json.h"

namespace gr {

void ToggleGroup::deserialize(const nlohmann::json& data) {
  UiJson in(data);
  in.read("allowSwitchOff", allowSwitchOff);
  in.finish();
}

}  // namespace gr
