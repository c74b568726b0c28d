#pragma once
// FightSpectator: someone in the gym who watches the fights (the runner, the minigame girl, the
// girls and walkers put one on themselves). Control_Fighting calls every one in the scene when a
// fight starts and when it ends; a spectator that is not in the scene is simply not called.
// - Start: it turns to face "FightArena" and sets its animator's "is_cheer"; end: it turns back
//   and stops cheering.
#include <glm/glm.hpp>

#include "engine/scene/behaviour.h"

class FightSpectator : public gr::Behaviour {
 public:
  int watched = 0;  // fights it has watched
  bool watching = false;

  void onFightStart(bool slap);
  void onFightEnd();

 private:
  glm::vec3 euler_{0.0f};
};
