// Control_Fighting: the slap duel (turns, the arrow, the opponent's answer, bosses, the finale).
#include <algorithm>
#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "game/fights/BossSlap.h"
#include "game/fights/Control_Fighting.h"
#include "game/fights/EnemySlap.h"
#include "game/fights/KnockOutAni.h"
#include "game/fights/Player_Fighting.h"
#include "game/fights/moreTurnSlap.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/Sound_Manager.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

// changeTurnFight moves the camera between these two views, so the one who slaps next decides the
// angle.
constexpr glm::vec3 kCameraEnemyTurn{0.125f, 0.907f, 1.429f};
constexpr glm::vec3 kCameraEnemyTurnEuler{11.18f, -27.236f, 0.0f};
constexpr glm::vec3 kCameraMyTurn{-1.21f, 0.93f, 1.66f};
constexpr glm::vec3 kCameraMyTurnEuler{12.0f, 45.0f, 0.0f};

// ani_enemy is null on boss levels, so the turn code can set flags through this helper without
// testing for an animator each time.
void setBool(gr::Animator* a, const std::string& name, bool v) {
  if (a) a->setBool(name, v);
}

// Subtracts in 64 bits and stops at the lowest int instead of wrapping round. The result may go
// below zero: 10 lowered by 30 is -20, which is why callers test for zero or less.
int lowered(int hp, int by) { return static_cast<int>(std::max<int64_t>(int64_t{hp} - by, INT32_MIN)); }

// The child of the opponent list a level shows: the level's own child, or past the list's end a
// child of the same kind (bosses take turns bag, snowman, dummy, pinata; regulars cycle).
int childForLevel(const gr::Node& list, int level) {
  const auto& kids = list.children();
  const int n = static_cast<int>(kids.size());
  if (level >= 0 && level < n) return level;
  std::vector<int> bosses, regulars;
  // Child 0 is left out of both pools, so repeats never pick it unless the needed pool is empty.
  for (int i = 1; i < n; ++i) (kids[i]->getComponent<BossSlap>() ? bosses : regulars).push_back(i);
  const bool boss = level % 5 == 0;
  const std::vector<int>& pool = boss ? bosses : regulars;
  if (pool.empty()) return 0;
  // Take children 0 to 10 with bosses at 5 and 10. Level 15 gives k = 2, and 2 % 2 = 0 picks child
  // 5. Level 12 gives k = 11, and 11 % 8 = 3 picks the fourth regular, child 4.
  const int k = boss ? level / 5 - 1 : level - 1;
  return pool[static_cast<size_t>(std::max(k, 0)) % pool.size()];
}

}  // namespace

void Control_Fighting::startSlap() {
  CharacterScript* c = CharacterScript::Instance();
  common::save_my_daily_task(1);
  // Both flags are set before checkShowSlider runs, because it reads them to decide whether the
  // slider and the arrow start. The player has the first turn.
  isMeFight = true;
  isGameSlap = true;
  if (common::isTutorial) {
    if (btn_moredame) btn_moredame->setActive(false);
    if (btn_moreheal) btn_moreheal->setActive(false);
  }
  const int level = common::save_enemy_slap;
  // Every fifth level, such as 5, 10 and 15, is a boss. A boss doesn't hit back and goes through
  // bossTurn instead of the normal change of turns.
  isPinata = level % 5 == 0;
  common::dame_enemy = slapEnemyDame(level, common::dame_enemy);
  if (c) {
    c->visiblePointTarget(true);
    c->setFightParam("is_idle", false);
    c->setFightParam("is_prepare_slap", true);
  }
  if (bt_hit) bt_hit->setActive(false);
  if (btn_Tap_Attack) btn_Tap_Attack->setActive(false);
  if (btn_TapHit) btn_TapHit->setActive(true);
  checkShowSlider();
  // Must run before ani_enemy is used below, since it chooses the opponent and sets that pointer.
  checkShowEnemySlap(level);
  if (EnemySlap::Instance) EnemySlap::Instance->isGotoBattle = true;  // the gym's figure rests meanwhile
  setBool(ani_enemy, "is_prepare_slaped", true);
  if (TableSlap && !isPinata && TableSlap->localPosition().y < 0.38f) gr::tween::moveLocalY(*TableSlap, 0.38f, 0.5f);
  // In the duel Player1 is the player's panel and Player2 the opponent's, the reverse of boxing.
  if (Player1) Player1->updateInfo(common::save_nickname, common::health_when_fight, common::save_dame);
  if (Player2) Player2->updateInfo(common::nick_enemy, common::HP_Enemy, common::dame_enemy);
  putAvatar(Avatar1, list_my_ava, common::save_avatar);
  putAvatar(Avatar2, list_my_enemy_slap, level);
  common::fireBaseLogEventBossSlap(level, common::save_current_level);
}

// Shows one child of the list and hides the rest. A regular opponent sets ani_enemy and a boss
// sets bossPinata; the other pointer stays null, and the turn code relies on that.
void Control_Fighting::checkShowEnemySlap(int id) {
  ani_enemy = nullptr;
  bossPinata = nullptr;
  if (!List_enemy_slap || List_enemy_slap->children().empty()) return;
  const int shown = childForLevel(*List_enemy_slap, id);
  const auto& kids = List_enemy_slap->children();
  for (int i = 0; i < static_cast<int>(kids.size()); ++i) kids[i]->setActive(i == shown);
  gr::Node* enemy = kids[shown];
  // The test for id > 0 keeps child 0 a regular figure, although 0 % 5 is also 0. returnToGym
  // passes 0 and needs its animator.
  if (id % 5 == 0 && id > 0) {
    bossPinata = enemy->getComponent<BossSlap>();
    if (bossPinata) bossPinata->resetShape();
    return;
  }
  ani_enemy = enemy->getComponentInChildren<gr::Animator>();
  enemy->setLocalEulerAngles({0.0f, -90.0f, 0.0f});
  std::vector<gr::CapsuleCollider*> capsules;
  enemy->getComponentsInChildren(capsules, true);
  for (auto* cap : capsules) cap->setEnabled(false);
  std::vector<gr::RigidBody*> bodies;
  enemy->getComponentsInChildren(bodies, true);
  for (auto* b : bodies) b->setKinematic(true);  // its own body turns dynamic only for the throw
}

// Brings the slider, the arrow and the two target marks in line with isMeFight, so callers must
// set that flag first.
void Control_Fighting::checkShowSlider() {
  if (!isGameSlap) return;
  if (SliderHit) SliderHit->setActive(isMeFight);
  if (isMeFight) {
    if (txt_x_dame) CalculateDame();
    startArrowRun();
  } else {
    arrowRunning_ = false;
    if (arrow) gr::tween::kill(*arrow);
  }
  if (CharacterScript* c = CharacterScript::Instance()) c->visiblePointTarget(isMeFight);
  if (Point_Target) Point_Target->setActive(!isMeFight);
}

void Control_Fighting::startArrowRun() {
  if (!arrow) return;
  gr::tween::kill(*arrow);
  arrowRunning_ = true;
  const float x = static_cast<float>(engine().random().range(-158, 158));
  arrow->rectTransform().anchoredPosition.x = x;
  // The arrow first heads for the farther end. From -100 it goes right at once through
  // repearArrow; from 100, or from 0, it sweeps left first and then joins the same loop.
  if (x < 0.0f) {
    repearArrow();
    return;
  }
  gr::tween::anchoredPositionX(*arrow, -kArrowEnd, 1.0f).ease(gr::Ease::Linear).onComplete([this] { repearArrow(); });
}

// An endless swing built from callbacks: one second right, one second left, then it calls itself
// again. Killing the arrow's tween is what ends it.
void Control_Fighting::repearArrow() {
  if (!arrow) return;
  gr::tween::kill(*arrow);
  gr::tween::anchoredPositionX(*arrow, kArrowEnd, 1.0f).ease(gr::Ease::Linear).onComplete([this] {
    gr::tween::anchoredPositionX(*arrow, -kArrowEnd, 1.0f).ease(gr::Ease::Linear).onComplete([this] { repearArrow(); });
  });
}

// ---------------------------------------------------------------- the player's slap

void Control_Fighting::playSlapHit() {
  if (common::isTutorial && common::stepTutorial == 14) return;
  if (!isActiveAndEnabled() || !isGameSlap || !isMeFight || winStarted || loseStarted) return;
  // The button doubles as the turn's lock. It is hidden on the first tap and shown again when the
  // next turn starts, so a second tap in the same turn does nothing.
  if (btn_TapHit && !btn_TapHit->activeSelf()) return;  // one slap per turn
  if (btn_TapHit) btn_TapHit->setActive(false);
  StopArrowAndGetDame();
}

void Control_Fighting::StopArrowAndGetDame() {
  arrowRunning_ = false;
  // The tween is killed before the position is read, so the rating belongs to the spot where the
  // arrow stopped.
  if (arrow) gr::tween::kill(*arrow);
  arrowRest_ = arrowX();
  const int d = CalculateDame();
  showTextEffect(slapRating(arrowRest_));
  lastSlapDame = d;  // shown and dealt alike: the boosts count once
  common::HP_Enemy = lowered(common::HP_Enemy, d);
  CharacterScript* c = CharacterScript::Instance();
  // A regular opponent with no health left goes straight to the finale. A boss still takes the
  // ordinary slap, and bossTurn finds its zero health afterwards.
  if (common::HP_Enemy <= 0 && !isPinata) {
    startRoutine(knockOutFinale());
    return;
  }
  if (c)
    c->playSlaphit();
  else
    enemyBigHead();
}

void Control_Fighting::enemyBigHead() {
  // The health was lowered when the arrow stopped; the bar follows here, together with the camera
  // shake of the blow.
  if (Player2) Player2->updateSliderHP(common::HP_Enemy);
  shakeCamera(0.02f);
  if (isPinata) {
    if (bossPinata) bossPinata->onHeadSlap();
    return;
  }
  startRoutine(afterHeadSlap(engine().random().range(0, 2) == 0));
}

gr::Routine Control_Fighting::afterHeadSlap(bool spin) {
  float wait = 0.0f;
  if (spin) {
    if (ani_enemy) ani_enemy->setTrigger("is_spin_head");
    // The wait covers both clips less 0.4 seconds: 1.0 and 2.0 give 2.6. Without an animator the
    // sum would be -0.4, so it is held at zero.
    wait = std::max(0.0f, GetTimeAnimationEnemy("SpinInPlace") + GetTimeAnimationEnemy("Drunk") - 0.4f);
  } else {
    setBool(ani_enemy, "is_head", true);
    wait = GetTimeAnimationEnemy("bighead");
  }
  co_await gr::wait(wait);
  setBool(ani_enemy, "is_head", false);
  changeTurnFight();
}

// Passes the turn on for bosses alone; regular opponents get there through afterHeadSlap, so a
// call during a regular duel can't flip the turn twice.
void Control_Fighting::CheckChangeTurnPinata() {
  if (isPinata) changeTurnFight();
}

// ---------------------------------------------------------------- turns

void Control_Fighting::changeTurnFight() {
  if (!isActiveAndEnabled() || winStarted || loseStarted) return;
  if (isPinata) {
    bossTurn();
    return;
  }
  CharacterScript* c = CharacterScript::Instance();
  // Flipped before the branches and before checkShowSlider, which all read the new value.
  isMeFight = !isMeFight;
  if (!isMeFight) {
    if (btn_TapHit) btn_TapHit->setActive(false);
    if (c) {
      c->moveFightCamera(kCameraEnemyTurn, kCameraEnemyTurnEuler);
      c->setFightParam("is_idle_slaped", true);
    }
    setBool(ani_enemy, "is_prepare_slap", true);
    setBool(ani_enemy, "is_prepare_slaped", false);
    if (!(common::isTutorial && common::stepTutorial == 12)) startRoutine(enemyAttack());
  } else {
    if (c) {
      c->moveFightCamera(kCameraMyTurn, kCameraMyTurnEuler);
      c->setFightParam("is_prepare_slap", true);
    }
    if (btn_TapHit) btn_TapHit->setActive(true);
    setBool(ani_enemy, "is_prepare_slaped", true);
    setBool(ani_enemy, "is_prepare_slap", false);
    if (common::isTutorial && common::stepTutorial == 13 && CanvasManager::Instants)
      CanvasManager::Instants->showTutorial("撑住!用这个来增强力量!", "点击继续", 0.0f);
  }
  checkShowSlider();
}

void Control_Fighting::bossTurn() {
  CharacterScript* c = CharacterScript::Instance();
  // Checked before the turn count, so a boss brought down by the last slap is still a win.
  if (common::HP_Enemy <= 0) {
    if (bossPinata) bossPinata->onDie();
    startWin();
    return;
  }
  // n is the count before this turn. If kBossTurns were 3 and the count began at 0, the first two
  // slaps would lead to another turn, the third to the offer, and a boss still standing after the
  // extra slap would mean a loss.
  const int n = CountTurnPinata++;
  if (n == kBossTurns - 1) {
    if (MoreTurnSlap) MoreTurnSlap->show();
    if (SliderHit) SliderHit->setActive(false);
    return;
  }
  if (n >= kBossTurns) {
    onMoreTurnFail();
    return;
  }
  if (c) c->setFightParam("is_prepare_slap", true);
  if (btn_TapHit) btn_TapHit->setActive(true);
  checkShowSlider();
}

void Control_Fighting::onMoreTurnSucess() {
  if (!isActiveAndEnabled() || !isPinata || winStarted || loseStarted) return;
  if (!MoreTurnSlap || !MoreTurnSlap->node().activeSelf()) return;  // one extra slap per offer
  MoreTurnSlap->node().setActive(false);
  // CountTurnPinata is not reset, so if the boss survives this extra slap, bossTurn ends the duel
  // as lost.
  if (CharacterScript* c = CharacterScript::Instance()) c->setFightParam("is_prepare_slap", true);
  if (btn_TapHit) btn_TapHit->setActive(true);
  isMeFight = true;
  checkShowSlider();
}

void Control_Fighting::onMoreTurnFail() {
  // Tested here as well as in startLose, so that a late call doesn't play the losing animation
  // over a result already under way.
  if (winStarted || loseStarted) return;
  if (MoreTurnSlap) MoreTurnSlap->node().setActive(false);
  if (btn_TapHit) btn_TapHit->setActive(false);
  if (SliderHit) SliderHit->setActive(false);
  if (CharacterScript* c = CharacterScript::Instance()) c->setAniLose();
  startLose(3.0f);
}

// ---------------------------------------------------------------- the opponent's slap

gr::Routine Control_Fighting::enemyAttack() {
  // The opponent shows off for half a clip when the coming slap will finish the player: with
  // damage 40 it does so at health 40, but not at 41.
  if (common::dame_enemy >= common::health_when_fight) {
    const bool taunt = engine().random().range(0, 2) == 0;
    setBool(ani_enemy, taunt ? "is_taunt" : "is_prepare", true);
    co_await gr::wait(GetTimeAnimationEnemy(taunt ? "TauntGesture" : "boxing_start") / 2.0f);
    setBool(ani_enemy, "is_taunt", false);
    setBool(ani_enemy, "is_prepare", false);
  }
  aniSlapHead();
}

// One clip drives two timers. The hit lands at half its length and the flags are cleared at its
// end: for a 1.2 second clip, at 0.6 and 1.2. The number drawn picks the matching flag and clip.
void Control_Fighting::aniSlapHead() {
  const int v = engine().random().range(0, 2);
  setBool(ani_enemy, "is_slaphead_" + std::to_string(v), true);
  const float t = GetTimeAnimationEnemy("slaphit" + std::to_string(v));
  invoke(t / 2.0f, [this] {
    if (!isActiveAndEnabled()) return;
    common::health_when_fight = lowered(common::health_when_fight, common::dame_enemy);
    if (Player1) Player1->updateSliderHP(common::health_when_fight);
    shakeCamera(0.03f);
    CharacterScript* c = CharacterScript::Instance();
    const bool coin = engine().random().range(0, 2) == 0;
    if (common::health_when_fight <= 0) {
      Sound_Manager::play("clip_big_slap");
      startLose(2.0f);
      if (c) coin ? c->animationDieSweetFall() : c->animationBigHead();
    } else {
      Sound_Manager::play("clip_slap");
      if (c)
        coin ? c->animationSpinHead() : c->animationBigHead();
      else
        changeTurnFight();
    }
  });
  invoke(t, [this] {
    if (!isActiveAndEnabled()) return;
    setBool(ani_enemy, "is_slaphead_0", false);
    setBool(ani_enemy, "is_slaphead_1", false);
    // Beyond this point the player is beaten: the table sinks and the opponent celebrates while
    // the lose panel is still waiting.
    if (common::health_when_fight > 0) return;
    if (TableSlap) gr::tween::moveLocalY(*TableSlap, 0.12f, 1.0f);
    setBool(ani_enemy, "is_victory", true);
  });
}

// Gives 0 without an animator, so the waits built on it shrink to nothing and the duel still moves
// on.
float Control_Fighting::GetTimeAnimationEnemy(const std::string& clip) const {
  return ani_enemy ? ani_enemy->clipLength(clip) : 0.0f;
}

// ---------------------------------------------------------------- the knock-out finale

gr::Routine Control_Fighting::knockOutFinale() {
  // Runs in place of the ordinary slap once the opponent's health is gone. After the optional
  // disco opening, contact comes at half the slap clip, and either ending below leads to startWin
  // after its own delays.
  KnockOutAni* finale = KnockOutAni::Instance(scene());
  startSlowMotion(1.2f);
  if (finale) {
    const float t = finale->playDiscoPrepare();
    co_await gr::wait(t + 0.3f);
    finale->endDisco();
  }
  CharacterScript* c = CharacterScript::Instance();
  const int v = engine().random().range(0, 2);
  if (c) c->setFightParam("is_slaphead_" + std::to_string(v), true);
  const float t = c ? c->GetTimeAnimation("slaphit" + std::to_string(v)) : 0.0f;
  co_await gr::wait(t / 2.0f);
  Sound_Manager::play("clip_big_slap");
  shakeCamera(0.06f);
  if (ani_enemy && ani_enemy->node().parent()) hitParticles(ani_enemy->node().position() + glm::vec3(0.0f, 0.4f, 0.0f));
  if (engine().random().range(0, 2) == 0)
    throwoutGround();
  else
    enemyBigHeadToDie();
  co_await gr::wait(t / 2.0f);
  if (c)
    for (const char* p : {"is_slaphead_0", "is_slaphead_1", "is_prepare_slap"}) c->setFightParam(p, false);
}

void Control_Fighting::throwoutGround() {
  if (Player2) Player2->updateSliderHP(common::HP_Enemy);
  gr::Node* body = ani_enemy ? &ani_enemy->node() : nullptr;
  if (body) {
    // The animator is switched off so that it no longer poses the body, and the body stops being
    // kinematic before the push, since forces don't move a kinematic one.
    ani_enemy->setEnabled(false);
    if (auto* rb = body->getComponent<gr::RigidBody>()) {
      rb->setKinematic(false);
      rb->setUseGravity(true);
      rb->addForce({50.0f, 150.0f, 100.0f});
    }
    gr::tween::rotate(*body, {90.0f, 0.0f, 0.0f}, 0.5f);
  }
  // The timer keeps the thrown body itself, so it hides that one even if ani_enemy points
  // elsewhere by then. The win follows two seconds later, four after the throw.
  invoke(2.0f, [this, body] {
    if (body) {
      body->setActive(false);
      if (auto* rb = body->getComponent<gr::RigidBody>()) {
        rb->setUseGravity(false);
        rb->setKinematic(true);
      }
    }
    invoke(2.0f, [this] { startWin(); });
  });
}

// Either fall ends in startWin. The sweet fall waits two seconds; the other waits half of each
// clip, so lengths of 1.0 and 2.0 give 0.5 + 1.0 = 1.5 seconds.
void Control_Fighting::enemyBigHeadToDie() {
  if (Player2) Player2->updateSliderHP(common::HP_Enemy);
  if (engine().random().range(0, 2) == 0) {
    setBool(ani_enemy, "is_sweetFall", true);
    setBool(ani_enemy, "is_prepare_slaped", false);
    invoke(2.0f, [this] { startWin(); });
    return;
  }
  setBool(ani_enemy, "is_head", true);
  invoke(GetTimeAnimationEnemy("bighead") / 2.0f, [this] {
    setBool(ani_enemy, "is_die", true);
    setBool(ani_enemy, "is_prepare_slaped", false);
    invoke(GetTimeAnimationEnemy("Die") / 2.0f, [this] { startWin(); });
  });
}
