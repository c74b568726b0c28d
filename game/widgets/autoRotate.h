#pragma once
// autoRotate: from creation spins its node a full turn about the vertical axis every 5 s with
// the Flash ease (a turn in quick flickers), restarting forever. For pickups and trophies.
// Scene-file fields: none.
#include "engine/scene/behaviour.h"

class autoRotate : public gr::Behaviour {
 public:
  static constexpr float kSeconds = 5.0f;
  void start() override;
};
