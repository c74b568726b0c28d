/*
 * Runs one endless coroutine that plays a random idle move between random pauses. The isGotoBattle
 * flag mutes the loop without ending it, and resetOrigin clears the flag and starts the loop
 * afresh.
 */
#include "game/fights/EnemySlap.h"

#include "engine/anim/animator.h"
#include "engine/engine.h"

void EnemySlap::awake() {
  Instance = this;
  body = bind("body");
  if (body) ani = body->getComponentInChildren<gr::Animator>(true);
}

void EnemySlap::start() { startRoutine(idleMoves(static_cast<float>(engine().random().range(1, 5)))); }

void EnemySlap::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void EnemySlap::resetOrigin() {
  isGotoBattle = false;
  stopAllRoutines();
  startRoutine(idleMoves(1.0f));
}

gr::Routine EnemySlap::idleMoves(float first) {
  static const char* const kClips[] = {"Jab", "Kick", "BodyJab"};
  float wait = first;
  while (true) {
    co_await gr::wait(wait);
    wait = static_cast<float>(engine().random().range(1, 5));
    // The next pause is already drawn, so a muted turn still waits 1 to 4 s before looking again
    // instead of spinning.
    if (isGotoBattle || !body) continue;
    body->setLocalEulerAngles({0.0f, -90.0f, 0.0f});
    body->setLocalPosition(glm::vec3(0.0f));
    const int move = engine().random().range(0, 3);
    if (ani) ani->setTrigger("is_att_" + std::to_string(move));
    ++moves;
    co_await gr::wait(ani ? ani->clipLength(kClips[move]) : 0.0f);
  }
}
