#pragma once
// MoveToPosFight: a gym figure that watches the fights (the slap opponent, the boxing opponent,
// the mission trainer). While a ladder is open it stands at its spectator place with its spin
// notice hidden; after the fight it is back where the scene started it, notice shown.
// - gotoCherringSlap(): to `pos_visiter_slap` at once (gym-local), "spin_notice" hidden.
// - continousAfterFight(): back to the place it had at start, "spin_notice" shown.
// - The *All() forms reach every figure of the scene; isGotoBattle stops their gym idle moves.
// Scene-file fields: "pos_visiter_slap" ([x, y, z], local to the figure's parent).
// Uses (optional, below its node): "spin_notice".
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/behaviour.h"

namespace gr {
class Scene;
}

class MoveToPosFight : public gr::Behaviour {
 public:
  glm::vec3 pos_visiter_slap{0.0f};
  glm::vec3 pos_ori{0.0f};
  bool isGotoBattle = false;

  void gotoCherringSlap();
  void continousAfterFight();
  static std::vector<MoveToPosFight*> all(const gr::Scene& scene);
  static void gotoCherringSlapAll(const gr::Scene& scene);
  static void continousAfterFightAll(const gr::Scene& scene);
  static void goToBattleAll(const gr::Scene& scene);  // the ladder opened: idle moves stop

  void deserialize(const nlohmann::json& data) override;
  void awake() override;

 private:
  void showNotice(bool show);
};
