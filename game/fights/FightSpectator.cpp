/*
 * Turns a watcher towards the arena and starts its cheer, then undoes both; the watching flag
 * makes a repeated start or end do nothing, so euler_ keeps the rotation from before the fight.
 */
#include "game/fights/FightSpectator.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

void FightSpectator::onFightStart(bool) {
  if (watching) return;
  watching = true;
  ++watched;
  euler_ = node().localEulerAngles();
  if (gr::Node* arena = scene().findByName("FightArena")) {
    const glm::vec3 d = arena->position() - node().position();
    // Yaw is measured from +Z: an offset of (1, 0, 0) gives 90 degrees.
    if (std::fabs(d.x) + std::fabs(d.z) > 1e-4f)
      gr::tween::rotate(node(), {0.0f, glm::degrees(std::atan2(d.x, d.z)), 0.0f}, 0.5f);
  }
  if (auto* a = node().getComponentInChildren<gr::Animator>()) a->setBool("is_cheer", true);
}

void FightSpectator::onFightEnd() {
  if (!watching) return;
  watching = false;
  gr::tween::rotateLocal(node(), euler_, 0.5f);
  if (auto* a = node().getComponentInChildren<gr::Animator>()) a->setBool("is_cheer", false);
}
