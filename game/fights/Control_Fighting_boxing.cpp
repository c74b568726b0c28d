// Control_Fighting: the boxing bout's start, the attack button, and the opponent's blows.
#include "engine/physics/box_collider.h"
#include "engine/scene/scene.h"
#include "game/fights/Control_Fighting.h"
#include "game/fights/EnemyBoxing.h"
#include "game/fights/FightHand.h"
#include "game/fights/Player_Fighting.h"
#include "game/fights/radialImage.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/Sound_Manager.h"
#include "game/state/common.h"
#include "game/state/counters.h"

using Ultility::common;

// Sets up the panel and both fighters, but the bout is not live yet: gotoPrepareBattle walks the
// opponent in for a second and sets isStartBattle at the end, and hits before that are ignored.
void Control_Fighting::startBoxing() {
  common::save_my_daily_task(0);
  isGameSlap = false;
  isMeFight = true;
  if (bt_hit) bt_hit->setActive(true);
  if (btn_Tap_Attack) btn_Tap_Attack->setActive(true);
  if (btn_TapHit) btn_TapHit->setActive(false);
  if (SliderHit) SliderHit->setActive(false);
  if (List_enemy_slap)
    for (gr::Node* n : List_enemy_slap->children()) n->setActive(false);
  if (EnemyBoxing::Instants) EnemyBoxing::Instants->gotoPrepareBattle();
  if (CharacterScript* c = CharacterScript::Instance()) {
    c->setFightParam("is_idle", false);
    c->setFightParam("is_wait_boxing", true);
    c->_status_att = STATUS_ATTACK::IDLE;
    FightHand::ensure(c->node(), "FistPlayer", "player");
    // The collider may still be off from the last bout, because awaitAniToIdle disables it once
    // the opponent is tired.
    if (auto* box = c->node().getComponent<gr::BoxCollider>()) box->setEnabled(true);
  }
  // In boxing Player2 is the player's panel and Player1 the opponent's. startSlap fills them the
  // other way round, so each hit handler must update the panel of its own mode.
  if (Player2) Player2->updateInfo(common::save_nickname, common::health_when_fight, common::save_dame);
  if (Player1) Player1->updateInfo(common::nick_enemy, common::HP_Enemy, common::dame_enemy);
  putAvatar(Avatar2, list_my_ava, common::save_avatar);
  putAvatar(Avatar1, list_my_enemy, common::save_enemy_boxing);
  common::fireBaseLogEventBossPunch(common::save_enemy_boxing, common::save_current_level);
}

void Control_Fighting::onTouchHit() {
  if (!isActiveAndEnabled() || isGameSlap || winStarted || loseStarted) return;
  if (radialImage::Instance) radialImage::Instance->onTouchHit();
}

// The player's hand on the opponent.
void Control_Fighting::playerHandHit(const glm::vec3& point) {
  if (!isActiveAndEnabled() || isGameSlap || !EnemyBoxing::Instants) return;
  EnemyBoxing::Instants->onHandPlayer(point);
}

// The opponent's hand on the player: a reaction when idle, then at most one loss a second.
void Control_Fighting::enemyHandHit(const glm::vec3& point) {
  EnemyBoxing* enemy = EnemyBoxing::Instants;
  CharacterScript* c = CharacterScript::Instance();
  if (!isActiveAndEnabled() || isGameSlap || !enemy || !enemy->isStartBattle || !c) return;
  if (enemy->_status == ENEMY_STATUS::TIRED || enemy->_status == ENEMY_STATUS::DIE) return;  // the player's box is off
  // The reaction comes before the can_reduce_HP test, so a blow that costs no health can still
  // make an idle player flinch.
  if (c->_status_att == STATUS_ATTACK::IDLE) {
    if (enemy->_status == ENEMY_STATUS::BODYJAB)
      c->SetAniBodyHit();
    else if (enemy->_status == ENEMY_STATUS::JAB)
      c->SetAniHeadHit();
  }
  if (!c->can_reduce_HP) {
    Sound_Manager::play("clip_att_miss");
    return;
  }
  hitParticles(point);
  c->can_reduce_HP = false;
  c->invokeResetReduce();
  // The damage is widened before it is negated, so even the lowest int has a valid negative.
  // Health 100 and damage 30 leave 70.
  common::health_when_fight =
      Ultility::addClamped(common::health_when_fight, -static_cast<long long>(common::dame_enemy));
  if (Player2) Player2->updateSliderHP(common::health_when_fight);
  shakeCamera(0.02f);
  if (common::health_when_fight > 0) {
    Sound_Manager::play("clip_hit");
    return;
  }
  Sound_Manager::play("clip_big_hit");
  // Ends the exchange at once: update starts no more blows, and both hand handlers return early.
  enemy->isStartBattle = false;
  enemy->setAniVictory(true);
  c->_status_att = STATUS_ATTACK::DIE;
  enemy->setCollider(false);
  c->setFightParam("is_tired", false);
  c->setFightParam("is_die", true);
  if (bt_hit) bt_hit->setActive(false);
  startSlowMotion(0.8f);
  invoke(1.0f, [] { Sound_Manager::play("clip_nockout"); });
  // loseStarted is set inside this call, not after the two seconds, so a win can't start while the
  // panel is pending.
  startLose(2.0f);
}
