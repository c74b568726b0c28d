/*
 * Steers the camera node once per late update: goalFor turns the character's state into a goal or
 * declines, and chase replaces the running tweens when that goal is new. The checks in goalFor run
 * in order and the first match wins, so the framed tutorial steps override every status.
 */
#include "game/gym/FollowCharacter.h"

#include "engine/tween/tweens.h"
#include "game/gym/CharacterScript.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

bool same(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-4f))); }

}  // namespace

void FollowCharacter::lateUpdate() {
  CharacterScript* c = CharacterScript::Instance();
  if (!c) return;
  Goal goal;
  if (!goalFor(*c, goal)) return;
  // The comparison is with the last goal chased, not the last frame's, so tiny movements add up
  // until they pass the tolerance.
  if (hasLast_ && same(goal.position, last_.position) && same(goal.euler, last_.euler)) return;
  chase(goal);
  last_ = goal;
  hasLast_ = true;
}

bool FollowCharacter::goalFor(CharacterScript& c, Goal& goal) {
  const glm::vec3 t = c.node().position();
  const STATUS s = c._status;
  if (common::isTutorial && common::stepTutorial >= 1 && common::stepTutorial <= 3) {
    static const glm::vec3 at[3] = {{-2.38f, 1.6f, -0.68f}, {2.0f, 1.6f, -0.68f}, {2.0f, 1.6f, 6.68f}};
    static const glm::vec3 turn[3] = {{16.0f, 0.0f, 0.0f}, {16.0f, 0.0f, 0.0f}, {16.0f, -30.0f, 0.0f}};
    goal.position = at[common::stepTutorial - 1];
    goal.euler = turn[common::stepTutorial - 1];
    return true;
  }
  if (s == STATUS::VIEWGIRL) return false;  // turning toward a girl comes with the dating controllers
  if (s == STATUS::VIEWTALK) {
    // A small turn away as the talk choices open, once.
    gr::tween::kill(node());
    gr::tween::rotate(node(), node().eulerAngles() - glm::vec3(0.0f, 5.0f, 0.0f), 0.5f);
    // Changing the status keeps this branch from running again next frame and turning the camera
    // another 5 degrees.
    c._status = STATUS::CHOOSE_TALKING;
    return false;
  }
  if (s == STATUS::OLYMPIC_REWARD) {
    goal = {{-1.4f, 1.01f, 9.38f}, {14.4f, -135.0f, 0.0f}, 0.5f};
    return true;
  }
  if (s == STATUS::OLYMPIC_SWIM || s == STATUS::OLYMPIC_SWIMMING || s == STATUS::OLYMPIC_SWIMMING_BACK) {
    goal = {{t.x + 1.2f, 1.79f, t.z - 1.77f}, {25.0f, -35.0f, 0.0f}, kFollowSeconds};
    return true;
  }
  if (c.is_join_baseball) {
    goal = {{t.x, 1.25f, t.z - 1.5f}, {15.0f, 0.0f, 0.0f}, kFollowSeconds};
    return true;
  }
  if (c.is_stop_move && s != STATUS::PLAY_MINIGAME && s != STATUS::GOTO_SWIM) return false;
  // Only the hammer framing follows the character's height; the normal view stays at 1.25.
  if (s == STATUS::DAME_HAMMER)
    goal.position = {t.x, t.y + 1.0f, t.z - 1.8f};
  else
    goal.position = {t.x, 1.25f, t.z - 1.8f};
  goal.euler = {25.0f, 0.0f, 0.0f};
  return true;
}

void FollowCharacter::chase(const Goal& goal) {
  gr::tween::kill(node());
  gr::tween::move(node(), goal.position, goal.seconds);
  gr::tween::rotate(node(), goal.euler, goal.seconds);
}
