#pragma once
// ToggleGroup: at most one of its toggles is on (exactly one unless allowSwitchOff).
// Toggles join by naming the group's node in their "group" field.
// Scene-file fields: "allowSwitchOff".
#include "engine/scene/component.h"

namespace gr {

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  void deserialize(const nlohmann::json& data) override;
};

}  // namespace gr
