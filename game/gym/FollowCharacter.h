#pragma once
// FollowCharacter: keeps the gym camera (its node) behind the player character, as 0.2 s moves
// and turns toward a goal that follows the character's status:
// - tutorial steps 1 to 3 frame the trainer, the lifting area and the gym;
// - the swimming race, its reward, the baseball throw and the hammer have their own framing;
// - while the character is stopped (a station, a panel) the camera stays where the activity
//   put it, except in the jump game and the pool;
// - otherwise (target x, 1.25, target z - 1.8) looking down at 25 degrees.
// A new tween starts only when the goal changes, so a standing character costs nothing.
#include <glm/glm.hpp>

#include "engine/scene/behaviour.h"

class CharacterScript;

class FollowCharacter : public gr::Behaviour {
 public:
  static constexpr float kFollowSeconds = 0.2f;

  void lateUpdate() override;

 private:
  struct Goal {
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
    float seconds = kFollowSeconds;
  };
  bool goalFor(CharacterScript& c, Goal& goal);
  void chase(const Goal& goal);

  Goal last_;
  bool hasLast_ = false;
};
