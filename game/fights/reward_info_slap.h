#pragma once
// reward_info_slap: the slap ladder's road (inside "info_slap"), one marker per level in order.
// resetRoad() (when shown), with L = save_enemy_slap: marker L - 1 is sf_now, markers before it
// sf_win, markers after it sf_not_open, except the last marker, which keeps its own look until
// it is reached.
// Scene-file fields: "sf_not_open", "sf_now", "sf_win" (colours of each marker's Image).
// Binds (relative to its node): "list_road".
#include <glm/glm.hpp>

#include "engine/scene/behaviour.h"

class reward_info_slap : public gr::Behaviour {
 public:
  gr::Node* list_road = nullptr;
  glm::vec4 sf_not_open{0.45f, 0.5f, 0.6f, 1.0f};
  glm::vec4 sf_now{0.3f, 0.8f, 1.0f, 1.0f};
  glm::vec4 sf_win{1.0f, 0.8f, 0.2f, 1.0f};

  void resetRoad();

  void deserialize(const nlohmann::json& data) override;
  void awake() override;
  void onEnable() override;
};
