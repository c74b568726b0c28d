#pragma once
// earn_strength: a gain label; UpdateValue(v) writes "+" and the compact money text of v.
// Scene-file fields: "label" (path to the Text node; default: the first Text on or below it).
#include "engine/scene/behaviour.h"
#include "engine/ui/node_link.h"

class earn_strength : public gr::Behaviour {
 public:
  gr::NodeLink label;

  void UpdateValue(int value);

  void deserialize(const nlohmann::json& data) override;
};
