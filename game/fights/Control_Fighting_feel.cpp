// Control_Fighting: how a fight feels (the camera's shake, hit sparks, the knock-out's slow
// motion) and the spectators. Only the fight's own presentation slows: the fighters' animators,
// never the game clock, so the gym's clocks keep running on frame time.
#include <algorithm>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "game/fights/Control_Fighting.h"
#include "game/fights/EnemyBoxing.h"
#include "game/fights/FightSpectator.h"
#include "game/gym/CharacterScript.h"

namespace {

constexpr float kSlowFactor = 0.35f;

std::vector<gr::Animator*> fighters(Control_Fighting& f) {
  std::vector<gr::Animator*> out;
  if (CharacterScript* c = CharacterScript::Instance())
    if (c->animator()) out.push_back(c->animator());
  if (f.ani_enemy) out.push_back(f.ani_enemy);
  if (EnemyBoxing::Instants && EnemyBoxing::Instants->ani) out.push_back(EnemyBoxing::Instants->ani);
  return out;
}

}  // namespace

void Control_Fighting::shakeCamera(float strength) {
  gr::Node* camera = scene().findByName("Main_Camera");
  if (!camera || gr::tween::isTweening(*camera)) return;  // never fight the camera's own move
  gr::tween::shakePosition(*camera, 0.25f, strength, 18, 90.0f, true);
}

void Control_Fighting::hitParticles(const glm::vec3& worldPoint) {
  gr::Node* sparks = scene().findByName("HitSparks");
  if (!sparks) return;
  sparks->setPosition(worldPoint);
  sparks->setActive(true);
  if (auto* p = sparks->getComponent<gr::ParticleSystem>()) p->play();
}

// The fighters play slower for `seconds` of game time; the waits of the fight stay as they are.
void Control_Fighting::startSlowMotion(float seconds) {
  if (slowMotion <= 0.0f)
    for (gr::Animator* a : fighters(*this)) a->setSpeed(a->speed() * kSlowFactor);
  slowMotion = std::max(slowMotion, seconds);
}

void Control_Fighting::applySlowMotion(float dt) {
  slowMotion -= dt;
  if (slowMotion > 0.0f) return;
  slowMotion = 0.0f;
  for (gr::Animator* a : fighters(*this)) a->setSpeed(a->speed() / kSlowFactor);
}

void Control_Fighting::callSpectators(bool fightStarts, bool slap) {
  if (!Instants) return;
  for (gr::Node* root : Instants->scene().roots()) {
    std::vector<FightSpectator*> found;
    root->getComponentsInChildren(found);
    for (FightSpectator* s : found) fightStarts ? s->onFightStart(slap) : s->onFightEnd();
  }
}

// Gym pieces that stand where the ring goes (the chest, the skate pickup) step aside for the bout.
void Control_Fighting::clearRing(bool fightOn) {
  static const char* const kInTheWay[] = {"Chest", "item_skate"};
  if (fightOn) {
    clearedForRing_.clear();
    for (const char* name : kInTheWay)
      if (gr::Node* n = scene().findByName(name); n && n->activeSelf()) {
        n->setActive(false);
        clearedForRing_.push_back(n);
      }
    return;
  }
  for (gr::Node* n : clearedForRing_)
    if (!n->destroyed()) n->setActive(true);
  clearedForRing_.clear();
}
