#pragma once
// FollowCharacter: keeps the gym camera (its node) behind the player character, as 0.2 s moves
// and turns toward a goal that follows the character's status:
// - tutorial steps 1 to 3 frame the trainer, the lifting area and the gym;
// - the swimming race, its reward, the baseball throw and the hammer have their own framing;
// - while the character is stopped (a station, a panel) the camera stays where the activity
//   put it, except in the jump game and the pool;
// - otherwise (target x, 1.25, target z - 1.8) looking down at 25 degrees.
// A new tween starts only when the goal changes, so a standing character costs nothing; after
// an activity moved the camera, following starts again from where it was left.
//
// Clearances, after the tweens of every frame, while the character walks or trains (WAIT, the
// pool side and the station statuses):
// - scenery: a sphere of kClearRadius swept from the character's head, and one from its feet,
//   to the camera must not hit a solid static collider nor a camera blocker (a trigger on layer
//   kBlockerLayer, the way the maps mark racks and benches the character may stand in); a hit
//   pulls the camera in toward the head, kClearMargin short of the nearer hit (never closer
//   than kMinDistance);
// - HUD: the top of the head (standing) and the hands as posed (what they hold reaching
//   kHeldReach above them) stay below kHudTop of the screen (the top bar row): the camera backs
//   away along its view when the space behind it is clear, else it looks up.
// Both are recomputed from the tweened pose every frame, so they never pile up.
#include <glm/glm.hpp>
#include <vector>

#include "engine/scene/behaviour.h"

class CharacterScript;

class FollowCharacter : public gr::Behaviour {
 public:
  static constexpr float kFollowSeconds = 0.2f;
  static constexpr int kBlockerLayer = 9;
  static constexpr float kClearRadius = 0.08f;
  static constexpr float kClearMargin = 0.05f;
  static constexpr float kMinDistance = 0.45f;
  static constexpr float kHeldReach = 0.04f;
  static constexpr float kHudTop = 0.21f;  // share of the screen height from the top (a hat included)

  void lateUpdate() override;

  // Where the camera's view of the character is checked from: the head standing (world).
  static glm::vec3 focusOf(const CharacterScript& c);
  // The top of the head standing upright (world), which must stay under the HUD row.
  static glm::vec3 headTopOf(const CharacterScript& c);
  // Every point that must stay under the HUD row: the head top and the hands (world).
  static std::vector<glm::vec3> topPointsOf(const CharacterScript& c);

 private:
  struct Goal {
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
    float seconds = kFollowSeconds;
  };
  bool goalFor(CharacterScript& c, Goal& goal);
  void chase(const Goal& goal);
  static bool clearancesApply(const CharacterScript& c);
  // The distance from `from` toward `to` that is free of scenery (the full length when free).
  // `radius` 0 casts a ray.
  float clearDistance(const CharacterScript& c, const glm::vec3& from, const glm::vec3& to, float radius);
  void keepClearOfScenery(const CharacterScript& c);
  void keepClearOfHud(const CharacterScript& c);

  Goal last_;
  bool hasLast_ = false;
  std::vector<glm::vec3> clearedFor_;  // what the last clearance check saw, once corrected
};
