/*
 * Runs the boxing opponent, both as a figure that shadow-boxes in the gym and as the fighter in a
 * bout. gotoPrepareBattle walks it to the ring, after which update starts a blow on a timer and
 * awaitAniToIdle brings it back to IDLE. The player's hits come in through onHandPlayer and lower
 * the shared common::HP_Enemy; at zero the opponent turns TIRED, and a further hit knocks it out.
 * setKickOff plays that knock-out and, called with false, returns everything to the gym.
 * isGotoBattle keeps the gym routine quiet, while isStartBattle marks the time when blows count.
 */
#include "game/fights/EnemyBoxing.h"

#include "engine/anim/animator.h"
#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_json.h"
#include "game/fights/Control_Fighting.h"
#include "game/fights/FightHand.h"
#include "game/fights/Player_Fighting.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/Sound_Enemy.h"
#include "game/gym/Sound_Manager.h"
#include "game/state/common.h"
#include "game/state/counters.h"

using Ultility::common;

void EnemyBoxing::deserialize(const nlohmann::json& data) {
  gr::UiJson in(data);
  glm::vec2 xz(ringSpot.x, ringSpot.z);
  float y = ringSpot.y;
  // Anything other than an array of three keeps the default ringSpot.
  if (data.contains("ringSpot") && data["ringSpot"].is_array() && data["ringSpot"].size() == 3) {
    xz = {data["ringSpot"][0].get<float>(), data["ringSpot"][2].get<float>()};
    y = data["ringSpot"][1].get<float>();
  }
  ringSpot = {xz.x, y, xz.y};
  in.finish();
}

void EnemyBoxing::awake() {
  Instants = this;
  ListEnemy = bind("ListEnemy");
  if (gr::Node* f = node().find("FistEnemy")) fist = f->getComponent<FightHand>();
  if (!fist) fist = &FightHand::ensure(node(), "FistEnemy", "enemy");
  // The gym pose is saved before any walk to the ring, because setKickOff(false) puts the node
  // back there.
  home = node().localPosition();
  homeEuler = node().localEulerAngles();
  checkShowEnemySlap(0);
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

// The gym's first frame: a prize owed by a fight the last run never claimed is paid now.
void EnemyBoxing::start() {
  Control_Fighting::payOwedPrize();
  idle_ = startRoutine(gymIdle());
}

void EnemyBoxing::onDestroy() {
  // If another instance has taken over Instants, its pointer and its registration are left alone.
  if (Instants != this) return;
  Instants = nullptr;
  if (auto* automation = gr::automation::Context::of(engine())) automation->registry().remove("EnemyBoxing");
}

void EnemyBoxing::setParam(const std::string& name, bool v) {
  if (ani) ani->setBool(name, v);
}
void EnemyBoxing::trigger(const std::string& name) {
  if (ani) ani->setTrigger(name);
}

float EnemyBoxing::GetTimeAnimation(const std::string& clip) const { return ani ? ani->clipLength(clip) : 0.0f; }

void EnemyBoxing::checkShowEnemySlap(int id) {
  if (!ListEnemy || ListEnemy->children().empty()) return;
  const auto& kids = ListEnemy->children();
  const int n = static_cast<int>(kids.size());
  // With six children, ids 0 to 5 show their own child, 6 gives 1 + 5 % 5 = 1 and 7 gives 2. The
  // cycle skips child 0, which the gym uses.
  const int shown = id >= 0 && id < n ? id : (n > 1 ? 1 + (id - 1) % (n - 1) : 0);  // past the list: cycle
  for (int i = 0; i < n; ++i) kids[i]->setActive(i == shown);
  // Body and ani follow the child shown, so flags, speed and pose must be set after this call to
  // reach the right figure.
  Body = kids[shown];
  ani = Body->getComponentInChildren<gr::Animator>(true);
}

void EnemyBoxing::resetBody() {
  if (!Body) return;
  // A tween still running would pull the body away from the pose set here.
  gr::tween::kill(*Body);
  Body->setLocalPosition(glm::vec3(0.0f));
  Body->setLocalEulerAngles({0.0f, 90.0f, 0.0f});
}

void EnemyBoxing::setCollider(bool on) {
  if (auto* box = node().getComponent<gr::BoxCollider>()) box->setEnabled(on);
}

// ---------------------------------------------------------------- gym idle

gr::Routine EnemyBoxing::gymIdle() {
  while (true) {
    co_await gr::wait(static_cast<float>(engine().random().range(1, 5)));
    // Skips the round instead of ending the routine, which is started once in start and has to
    // resume after the fight.
    if (isGotoBattle || isStartBattle) continue;
    resetBody();
    const bool body = engine().random().range(0, 2) == 0;
    trigger(body ? "is_bodyjab" : "is_jab");
    co_await gr::wait(GetTimeAnimation(body ? "BodyJab" : "Jab"));
  }
}

// ---------------------------------------------------------------- the bout

void EnemyBoxing::gotoPrepareBattle() {
  isGotoBattle = true;
  isStartBattle = false;
  countT = 0.0f;
  attacks = 0;
  can_reduce_HP = true;
  // Comes before the calls below, since they act on the Body and ani it selects.
  checkShowEnemySlap(common::save_enemy_boxing);
  setCollider(true);
  setAniVictory(false);
  resetBody();
  setParam("is_walk", true);
  gr::tween::kill(node());
  gr::tween::rotate(node(), {0.0f, 0.0f, 0.0f}, 0.2f);
  // The fight opens in the completion callback. Until then isStartBattle is false, so neither side
  // can attack or lose health.
  gr::tween::moveLocal(node(), ringSpot, 1.0f).onComplete([this] {
    setParam("is_walk", false);
    _status = ENEMY_STATUS::IDLE;
    if (ani) ani->setSpeed(2.0f);
    if (CharacterScript* c = CharacterScript::Instance())
      if (gr::Animator* a = c->animator()) a->setSpeed(2.0f);
    isStartBattle = true;
  });
}

void EnemyBoxing::update() {
  if (_status == ENEMY_STATUS::TIRED || !isStartBattle) return;
  countT += time().deltaTime;
  if (countT < timeCheckAttack) return;
  CheckAndEnemyAttack();
  // The timer restarts even if no blow was possible, so an opponent caught in a reaction waits a
  // full timeCheckAttack before its next chance.
  countT = 0.0f;
}

void EnemyBoxing::CheckAndEnemyAttack() {
  if (_status != ENEMY_STATUS::IDLE) return;
  if (engine().random().range(0, 2) == 0)
    setBodyJab();
  else
    setJab();
}

void EnemyBoxing::setJab() {
  if (Body) Body->setLocalPosition(glm::vec3(0.0f));
  trigger("is_jab");
  _status = ENEMY_STATUS::JAB;
  ++attacks;
  const float t = GetTimeAnimation("Jab");
  // The strike is timed from the clip: a one-second clip gives 0.4.
  if (fist) fist->strike(t * 0.4f, 0.12f);
  // Needed after each blow: without the return to IDLE, CheckAndEnemyAttack would refuse every
  // later one.
  awaitAniToIdle("Jab");
}

void EnemyBoxing::setBodyJab() {
  trigger("is_bodyjab");
  // enemyHandHit reads this status while the fist is out, to choose between the body and the head
  // reaction.
  _status = ENEMY_STATUS::BODYJAB;
  ++attacks;
  const float t = GetTimeAnimation("BodyJab");
  if (fist) fist->strike(t * 0.4f, 0.12f);
  awaitAniToIdle("BodyJab");
}

void EnemyBoxing::awaitAniToIdle(const std::string& clip) {
  invoke(GetTimeAnimation(clip), [this] {
    // The state may have changed while the clip ran; a tired or beaten opponent must not be set
    // back to IDLE.
    if (_status == ENEMY_STATUS::DIE || _status == ENEMY_STATUS::TIRED) return;
    if (Body) {
      gr::tween::moveLocal(*Body, glm::vec3(0.0f), 0.2f);
      gr::tween::rotateLocal(*Body, {0.0f, 90.0f, 0.0f}, 0.2f);
    }
    _status = ENEMY_STATUS::IDLE;
    // The opponent tires when its current clip ends, not at the hit that took its last health.
    if (common::HP_Enemy > 0 || !isStartBattle) return;
    setParam("is_tired", true);
    _status = ENEMY_STATUS::TIRED;
    if (CharacterScript* c = CharacterScript::Instance())
      if (auto* box = c->node().getComponent<gr::BoxCollider>()) box->setEnabled(false);
    Sound_Manager::play("clip_finish_him");
    if (Control_Fighting::Instants) Control_Fighting::Instants->showTextEffect("sf_finishhim");
  });
}

void EnemyBoxing::onHandPlayer(const glm::vec3& point) {
  if (!isStartBattle) return;
  CharacterScript* c = CharacterScript::Instance();
  const STATUS_ATTACK att = c ? c->_status_att : STATUS_ATTACK::IDLE;
  // A hit interrupts the opponent only when it is idle. In the middle of a blow it keeps swinging,
  // but the damage below still applies.
  if (_status == ENEMY_STATUS::IDLE) {
    const bool head = att == STATUS_ATTACK::JAB;
    trigger(head ? "is_headhit" : "is_stomachhit");
    _status = ENEMY_STATUS::HEADED;
    awaitAniToIdle(head ? "HeadHit" : "BigStomachHit");
  } else if (_status == ENEMY_STATUS::TIRED && can_reduce_HP) {
    Sound_Enemy::play("clip_big_hit");
    setCollider(false);
    _status = ENEMY_STATUS::DIE;
    if (Control_Fighting::Instants) {
      if (Control_Fighting::Instants->bt_hit) Control_Fighting::Instants->bt_hit->setActive(false);
      Control_Fighting::Instants->shakeCamera(0.08f);
      Control_Fighting::Instants->hitParticles(point);
      Control_Fighting::Instants->startSlowMotion(1.0f);
    }
    setKickOff(true);
    return;
  }
  if (!can_reduce_HP) {
    Sound_Enemy::play("clip_att_miss");
    return;
  }
  Sound_Enemy::play("clip_hit");
  // Opens a one-second window without damage: a second hit 0.3 seconds later just plays the miss
  // sound.
  can_reduce_HP = false;
  invoke(1.0f, [this] { reset_reduce_HP(); });
  Control_Fighting* f = Control_Fighting::Instants;
  const bool boosted = f && f->boostRunning();
  const int d = Control_Fighting::boxingDame(common::save_dame, boosted, common::up_20_percent_dame);
  common::HP_Enemy = Ultility::addClamped(common::HP_Enemy, -static_cast<long long>(d));
  if (f) {
    if (f->Player1) f->Player1->updateSliderHP(common::HP_Enemy);
    f->hitParticles(point);
    f->shakeCamera(0.015f);
  }
}

void EnemyBoxing::setKickOff(bool knockedOut) {
  // Drops the pending returns to IDLE and the one-second reset, so neither fires during the
  // knock-out or back in the gym. can_reduce_HP may stay false here; gotoPrepareBattle sets it
  // again.
  cancelInvoke();
  if (knockedOut) {
    setParam("is_tired", false);
    isStartBattle = false;
    CharacterScript* c = CharacterScript::Instance();
    const STATUS_ATTACK att = c ? c->_status_att : STATUS_ATTACK::IDLE;
    const glm::vec3 thrown{-1.5f, 0.0f, 0.0f};
    float after = 2.0f;
    if (att == STATUS_ATTACK::SUPERKICK) {
      setParam("is_hitbycar", true);
      after = 1.0f;
    } else if (att == STATUS_ATTACK::SUPERKICKTHROW) {
      setParam("ist_throw", true);
      if (Body) gr::tween::jumpLocal(*Body, thrown, 0.2f, 1, 0.5f);
      after = 1.0f;
    } else {
      setParam("is_get_hit_combo", true);
      // The lean comes first and the throw starts when it completes. For COMBOFINISH that is 1.5 +
      // 0.5 = 2 seconds, exactly the wait before afterSuperKick.
      const float lean = att == STATUS_ATTACK::COMBOFINISH ? 0.0f : -0.1f;
      const float leanTime = att == STATUS_ATTACK::COMBOFINISH ? 1.5f : 0.5f;
      if (Body)
        gr::tween::moveLocalX(*Body, lean, leanTime).ease(gr::Ease::Flash).onComplete([this, thrown] {
          if (Body) gr::tween::jumpLocal(*Body, thrown, 0.2f, 1, 0.5f);
        });
    }
    invoke(after, [this] { afterSuperKick(); });
    return;
  }
  // back to the gym
  isStartBattle = false;
  _status = ENEMY_STATUS::IDLE;
  // Brings back the gym figure first, so the speed, flags and pose below apply to it.
  checkShowEnemySlap(0);
  setCollider(true);
  if (ani) ani->setSpeed(1.0f);
  for (const char* p : {"is_hitbycar", "ist_throw", "is_get_hit_combo", "is_tired", "is_walk"}) setParam(p, false);
  setAniVictory(false);
  gr::tween::kill(node());
  node().setLocalPosition(home);
  node().setLocalEulerAngles(homeEuler);
  resetBody();
  // Released a second late, so gymIdle doesn't throw a punch the moment the figure is back in
  // place.
  invoke(1.0f, [this] { isGotoBattle = false; });
}

void EnemyBoxing::afterSuperKick() {
  Sound_Enemy::play("clip_nockout");
  if (CharacterScript* c = CharacterScript::Instance()) c->afterSuperKick();
}

void EnemyBoxing::setAniVictory(bool v) {
  // Runs for either value, so the body is also centred when the victory pose is cleared.
  resetBody();
  setParam("is_victory", v);
}

void EnemyBoxing::registerAutomation(gr::automation::Registry& registry) {
  auto c = registry.controller("EnemyBoxing", &EnemyBoxing::Instants);
  GR_REGISTER_FIELDS(c, ENEMYBOXING_FIELDS);
  // The opponents are up from the gym's start (the fight panel wakes only when first shown).
  c.method("enterRing", [](EnemyBoxing&, bool slap) { return Control_Fighting::enterRing(slap); });
}
