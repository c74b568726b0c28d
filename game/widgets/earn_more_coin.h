#pragma once
// earn_more_coin: a gain label; UpdateValue(v) writes "+" and the compact money text of v.
// Scene-file fields: "label" (path to the Text node; default: the first Text on or below it).
#include "engine/scene/behaviour.h"
#include "engine/ui/node_link.h"

class earn_more_coin : public gr::Behaviour {
 public:
  gr::NodeLink label;

  void UpdateValue(int value);

  void deserialize(const nlohmann::json& data) override;
};
