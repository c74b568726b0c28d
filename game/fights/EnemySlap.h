#pragma once
// EnemySlap: the slap opponent standing in the gym (Instance). Unless isGotoBattle, every 1..4 s
// it turns to (0, -90, 0) at its origin and plays a jab, a kick or a body jab ("is_att_0".."2").
// resetOrigin(): back to its idle moves 1 s after a fight. Binds (below its node): "body".
#include <string>

#include "engine/scene/behaviour.h"

namespace gr {
class Animator;
}

class EnemySlap : public gr::Behaviour {
 public:
  static inline EnemySlap* Instance = nullptr;
  bool isGotoBattle = false;
  gr::Node* body = nullptr;
  gr::Animator* ani = nullptr;
  int moves = 0;  // idle moves played

  void resetOrigin();
  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  gr::Routine idleMoves(float first);
};
