// CharacterScript: the player's moves in the slap duel and the boxing bout. Each timed step is
// one of the character's routines, so a return from the fight ends whatever was still to come.
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "game/fights/Control_Fighting.h"
#include "game/fights/EnemyBoxing.h"
#include "game/fights/FightHand.h"
#include "game/fights/radialImage.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/Sound_Manager.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

// May be null, so each use checks it. Delayed steps ask again when they run, since the fight may
// have changed meanwhile.
Control_Fighting* fight() { return Control_Fighting::Instants; }

// These four statuses are left alone by the idle timer in awaitAniToIdle and are the ones
// afterSuperKick accepts.
bool isSuperKick(STATUS_ATTACK s) {
  return s == STATUS_ATTACK::SUPERKICK || s == STATUS_ATTACK::SUPERKICKTHROW || s == STATUS_ATTACK::COMBOFINISH ||
         s == STATUS_ATTACK::FLIPKICK;
}

}  // namespace

// ---------------------------------------------------------------- slap duel

void CharacterScript::playSlaphit() {
  // The same 0 or 1 names both the flag and the clip, so the time measured belongs to the pose
  // shown.
  const std::string v = std::to_string(engine().random().range(0, 2));
  setParam("is_slaphead_" + v, true);
  const float t = GetTimeAnimation("slaphit" + v);
  // The slap lands halfway through the clip and the turn is checked at its end: a 1.2 s clip gives
  // 0.6 s and 1.2 s.
  startRoutine(delayed(t / 2.0f, [] {
    Sound_Manager::play("clip_slap");
    if (fight()) fight()->enemyBigHead();
  }));
  startRoutine(delayed(t, [this] {
    // Clears both variants, so the callback need not remember which one was drawn.
    for (const char* p : {"is_slaphead_0", "is_slaphead_1", "is_prepare_slap"}) setParam(p, false);
    if (fight()) fight()->CheckChangeTurnPinata();
  }));
}

// The end of a hit reaction: the head still, then the turn goes back (or the tutorial's heal step).
void CharacterScript::backFromSlapReaction() {
  // A trigger still pending would start another spin after the reaction is over.
  if (animator_) animator_->resetTrigger("is_spin_head");
  for (const char* p : {"is_head", "is_idle_slaped"}) setParam(p, false);
  // At this tutorial step the hint replaces the change of turn. Without a canvas the turn changes
  // as usual.
  if (common::isTutorial && common::stepTutorial == 11 && CanvasManager::Instants)
    CanvasManager::Instants->showTutorial("真疼!赶紧用这个药!", "点击继续", 0.0f);
  else if (fight())
    fight()->changeTurnFight();
}

void CharacterScript::animationSpinHead() {
  setTrigger("is_spin_head");
  // Both clips play in a row, less 0.4 s: 1.0 and 2.0 give 2.6. The clamp keeps missing clips from
  // giving a negative delay.
  const float t = std::max(0.0f, GetTimeAnimation("SpinInPlace") + GetTimeAnimation("Drunk") - 0.4f);
  startRoutine(delayed(t, [this] { backFromSlapReaction(); }));
}

void CharacterScript::animationBigHead() {
  setParam("is_head", true);
  const float t = GetTimeAnimation("bighead");
  // With no health left, the reaction ends in a fall and this path does not hand the turn back.
  if (common::health_when_fight <= 0) {
    startRoutine(delayed(t / 2.0f, [this] {
      // The target is the present facing plus a full turn, so FastBeyond360 is needed; the
      // shortest way there would be no movement.
      if (body_)
        gr::tween::rotateLocal(*body_, body_->localEulerAngles() + glm::vec3(0.0f, 360.0f, 0.0f), 0.5f,
                               gr::RotateMode::FastBeyond360)
            .onComplete([this] {
              // Set once the spin completes, so the fall starts from the original facing.
              setParam("is_head", false);
              setParam("is_die", true);
              setParam("is_wait_boxing", false);
              setParam("is_idle_slaped", false);
            });
    }));
    return;
  }
  startRoutine(delayed(t, [this] { backFromSlapReaction(); }));
}

void CharacterScript::animationDieSweetFall() {
  // Stops body tweens still running, which would otherwise keep moving it during the fall.
  if (body_) gr::tween::kill(*body_);
  setTrigger("is_sweetfall");
}

void CharacterScript::animationWin() {
  visiblePointTarget(false);
  if (gr::Node* table = scene().findByName("TableSlap")) gr::tween::moveLocalY(*table, 0.12f, 1.0f);
  const int w = engine().random().range(0, 3);
  setParam("is_win_" + std::to_string(w), true);
  setParam("is_wait_boxing", false);
  // The order must match the is_win_ numbers, and it differs from the list in animationVictory:
  // here 0 is Win and 1 is VictoryBoxing.
  static const char* const kClips[] = {"Win", "VictoryBoxing", "IdleVictory"};
  startRoutine(delayed(GetTimeAnimation(kClips[w]), [this, w] {
    for (const char* p : {"is_win_0", "is_win_1", "is_win_2"}) setParam(p, false);
    // Variant 0 walks the body back to its origin before the win screen; the others, or a missing
    // body, show it at once.
    if (w != 0 || !body_) {
      if (fight()) fight()->showUIWin();
      return;
    }
    setParam("is_walk", true);
    gr::tween::moveLocal(*body_, glm::vec3(0.0f), 1.0f);
    // The move and the turn both last 1 s, so the end of the turn also ends the walk.
    gr::tween::rotateLocal(*body_, {0.0f, -180.0f, 0.0f}, 1.0f).onComplete([this] {
      setParam("is_walk", false);
      if (fight()) fight()->showUIWin();
    });
  }));
}

void CharacterScript::setAniLose() { setParam("is_lose_" + std::to_string(engine().random().range(0, 2)), true); }

void CharacterScript::visiblePointTarget(bool show) {
  if (gr::Node* marker = node().find("Point_Target_Player")) marker->setActive(show);
}

// ---------------------------------------------------------------- boxing bout

namespace {
void strikeWithFist(CharacterScript& c, float clip) {
  // The first value is 35% of the clip, so 1.0 s gives 0.35; the second is the same for every
  // move. Without the node or its FightHand the animation plays with no strike.
  if (gr::Node* f = c.node().find("FistPlayer"))
    if (auto* hand = f->getComponent<FightHand>()) hand->strike(clip * 0.35f, 0.12f);
}
}  // namespace

void CharacterScript::SetAniJab() {
  resetBody({0.0f, 180.0f, 0.0f});
  setTrigger("is_jab");
  // Just schedules the return to idle, so the status set on the next line holds until half the
  // clip has passed.
  awaitAniToIdle("Jab");
  _status_att = STATUS_ATTACK::JAB;
  strikeWithFist(*this, GetTimeAnimation("Jab"));
}

void CharacterScript::SetAniBodyJab() {
  resetBody({0.0f, 180.0f, 0.0f});
  setTrigger("is_bodyjab");
  awaitAniToIdle("BodyJab");
  _status_att = STATUS_ATTACK::BODY_JAB;
  strikeWithFist(*this, GetTimeAnimation("BodyJab"));
}

void CharacterScript::SetAniKick() {
  // Entry k is the clip of trigger is_kick_k. Whichever is drawn, the status is KICK.
  static const char* const kClips[] = {"Kick", "Kicking", "MamaKick", "Martelo"};
  const int k = engine().random().range(0, 4);
  resetBody({0.0f, 180.0f, 0.0f});
  setTrigger("is_kick_" + std::to_string(k));
  awaitAniToIdle(kClips[k]);
  _status_att = STATUS_ATTACK::KICK;
  strikeWithFist(*this, GetTimeAnimation(kClips[k]));
}

void CharacterScript::SetAniSuperKick() {
  static const STATUS_ATTACK kKinds[] = {STATUS_ATTACK::SUPERKICK, STATUS_ATTACK::SUPERKICKTHROW,
                                         STATUS_ATTACK::COMBOFINISH, STATUS_ATTACK::FLIPKICK};
  static const char* const kClips[] = {"SuperKick", "SuperKickThrow", "ComboFinish", "FlipKick"};
  // A tween still running on the body would pull it out of the stance set next.
  if (body_) gr::tween::kill(*body_);
  resetBody({0.0f, 180.0f, 0.0f});
  const int s = engine().random().range(0, 4);
  setTrigger("is_superkick_" + std::to_string(s));
  _status_att = kKinds[s];
  // The flip kick alone shifts the whole node, by 0.2 along its right side.
  if (s == 3) gr::tween::moveLocal(node(), node().localPosition() + node().right() * 0.2f, 0.2f);
  showSfxSupper();
  const float t = GetTimeAnimation(kClips[s]);
  strikeWithFist(*this, t);
  // A kick that has not knocked the opponent out by the clip's end must not freeze the bout.
  const STATUS_ATTACK kind = kKinds[s];
  startRoutine(delayed(t, [this, kind] {
    // A different status means another move or afterSuperKick took over, and this timer must not
    // overwrite it.
    if (_status_att != kind) return;
    // With the opponent down the super-kick status is kept, because afterSuperKick acts on nothing
    // else.
    if (EnemyBoxing::Instants && EnemyBoxing::Instants->_status == ENEMY_STATUS::DIE) return;
    _status_att = STATUS_ATTACK::IDLE;
    resetBody({0.0f, 180.0f, 0.0f});
  }));
}

void CharacterScript::awaitAniToIdle(const std::string& clip) {
  const float t = GetTimeAnimation(clip);
  // A 0.8 s clip goes idle at 0.4 s and has its stance reset at 1.2 s. Death and super kicks keep
  // their status.
  startRoutine(delayed(t / 2.0f, [this] {
    if (_status_att != STATUS_ATTACK::DIE && !isSuperKick(_status_att)) _status_att = STATUS_ATTACK::IDLE;
  }));
  startRoutine(delayed(t * 1.5f, [this] {
    // A move begun in the meantime has its own status, so its stance is not disturbed; the
    // tiredness check runs either way.
    if (_status_att == STATUS_ATTACK::IDLE) resetBody({0.0f, 180.0f, 0.0f});
    if (radialImage::Instance) radialImage::Instance->CheckCharacterTired();
  }));
}

void CharacterScript::afterSuperKick() {
  if (!isSuperKick(_status_att) || !body_) return;
  // The victory starts when this 0.2 s move ends, while the turn below still runs to 0.5 s.
  gr::tween::jumpLocal(*body_, glm::vec3(0.0f), 0.0f, 1, 0.2f).onComplete([this] { animationVictory(); });
  gr::tween::rotateLocal(*body_, {0.0f, 180.0f, 0.0f}, 0.5f);
  // Set at once, so a second call does nothing and the timer in SetAniSuperKick finds nothing to
  // undo.
  _status_att = STATUS_ATTACK::IDLE;
}

void CharacterScript::animationVictory() {
  visiblePointTarget(false);
  node().setEulerAngles(glm::vec3(0.0f));
  const int w = engine().random().range(0, 3);
  setParam("is_victory_" + std::to_string(w), true);
  setParam("is_wait_boxing", false);
  // Ordered by the is_victory_ numbers: here 0 is VictoryBoxing and 1 is Win.
  static const char* const kClips[] = {"VictoryBoxing", "Win", "IdleVictory"};
  startRoutine(delayed(GetTimeAnimation(kClips[w]), [this] {
    for (const char* p : {"is_victory_0", "is_victory_1", "is_victory_2"}) setParam(p, false);
    if (fight()) fight()->showUIWin();
  }));
}

void CharacterScript::setAniTired(bool tired) {
  // The stance is reset both when tiredness begins and when it ends.
  resetBody({0.0f, 180.0f, 0.0f});
  setParam("is_tired", tired);
}

void CharacterScript::SetAniHeadHit() {
  setTrigger("is_headhit");
  // Hits share the strikes' timing: idle after half the clip, stance reset after one and a half.
  awaitAniToIdle("HeadHit");
  _status_att = STATUS_ATTACK::HEAD;
}

void CharacterScript::SetAniBodyHit() {
  setTrigger("is_bodyhit");
  awaitAniToIdle("BigStomachHit");
  _status_att = STATUS_ATTACK::BODYHEAD;
}

void CharacterScript::invokeResetReduce() {
  startRoutine(delayed(1.0f, [this] { reset_reduce_HP(); }));
}
