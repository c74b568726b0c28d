#pragma once
// auto_scale: from creation scales its node to `scaleto` in 0.5 s and back, forever (a pulse
// on buttons that want a tap).
// Scene-file fields: "scaleto" (1).
#include "engine/scene/behaviour.h"

class auto_scale : public gr::Behaviour {
 public:
  float scaleto = 1.0f;

  void start() override;
  void deserialize(const nlohmann::json& data) override;
};
