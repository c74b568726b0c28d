#pragma once
// item_coin: a floating coin gain: a label and a coin icon.
// - updateCoin(v) writes "+" and the compact money text of v.
// - From creation the icon spins a full turn about its depth axis in 5 s and back, forever.
// Scene-file fields: "label" (path to the Text node; default: the first Text below),
//   "icon" (path to the icon node; default "icon").
#include "engine/scene/behaviour.h"
#include "engine/ui/node_link.h"

class item_coin : public gr::Behaviour {
 public:
  gr::NodeLink label;
  gr::NodeLink icon{"icon"};

  void updateCoin(int value);

  void start() override;
  void deserialize(const nlohmann::json& data) override;
};
