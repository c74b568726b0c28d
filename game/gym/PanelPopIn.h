#pragma once
// PanelPopIn: a dialog box that pops in each time its panel is shown (scale from `from` to 1
// with an overshoot), so panels ease in instead of snapping on.
// Scene-file fields: "from" (start scale, default 0.6), "seconds" (default 0.25).
#include "engine/scene/behaviour.h"

class PanelPopIn : public gr::Behaviour {
 public:
  float from = 0.6f;
  float seconds = 0.25f;

  void onEnable() override;
  void deserialize(const nlohmann::json& data) override;
};
