// Control_Fighting: the win and lose sequences, the prize and its claim, the way back to the gym.
#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_batch.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "game/fights/Control_Fighting.h"
#include "game/fights/EnemyBoxing.h"
#include "game/fights/EnemySlap.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/Sound_Manager.h"
#include "game/services/Advertisements.h"
#include "game/state/common.h"
#include "game/state/counters.h"
#include "platform/services.h"

using Ultility::common;

namespace {

// Coins and the cleared debt in one transaction: a kill never pays twice or loses the prize.
void payPrize(int coins) {
  // addGoldCoin is given no amount, so both totals are raised before it fills the batch. With 0
  // coins the call just clears the debt.
  common::TotalCoin = Ultility::addClamped(common::TotalCoin, coins);
  common::TotalCoinFullGame = Ultility::addClamped(common::TotalCoinFullGame, coins);
  gr::PrefsBatch save;
  common::addGoldCoin(save);
  save.setInt(Control_Fighting::kPrizeOwedKey, 0);
  common::saveTogether(save);
}

// The label rises 220 units in 1.2 seconds and destroys itself when the tween completes, so
// nothing has to keep track of it.
void coinLabel(gr::Scene& scene, int coins) {
  gr::Node* layer = scene.findByName("Effect_earn");
  if (!layer) return;
  gr::Node* label = scene.instantiatePrefab("earn/pre_reward_coin", layer);
  if (!label) return;
  label->setActive(true);
  if (gr::Node* t = label->findDeep("label"))
    if (auto* text = t->getComponent<gr::Text>()) text->setText("+" + common::FormatMoneyK(static_cast<float>(coins)));
  gr::tween::anchoredPositionY(*label, label->rectTransform().anchoredPosition.y + 220.0f, 1.2f).onComplete([label] {
    label->destroy();
  });
}

}  // namespace

// Settles the debt storeWin wrote under kPrizeOwedKey. A missing key reads as 0 and pays nothing;
// an owed 500 is paid once, since payPrize writes 0 in the same batch as the coins. The stored sum
// is the single prize, before any doubling.
void Control_Fighting::payOwedPrize() {
  gr::Prefs* prefs = common::prefs();
  if (!prefs) return;
  const int owed = prefs->getInt(kPrizeOwedKey, 0);
  if (owed <= 0) return;
  payPrize(owed);
}

bool Control_Fighting::enterRing(bool slap) {
  CharacterScript* c = CharacterScript::Instance();
  CanvasManager* canvas = CanvasManager::Instants;
  // All requirements are tested before anything changes, so a false return leaves the player and
  // the menu as they were.
  if (!c || !canvas || !canvas->panel("Fighting")) return false;
  c->setJoystickOn(false);
  c->stopMoving();
  c->_status = slap ? STATUS::SLAPING : STATUS::FIGHTING;
  for (const char* p : {"is_walk", "is_idle_hungry", "is_walk_hungry"}) c->setFightParam(p, false);
  if (!slap) c->setFightParam("is_wait_boxing", true);
  // A move still running on the player would overwrite the ring position set next.
  gr::tween::kill(c->node());
  c->node().setLocalPosition(slap ? glm::vec3(-0.56f, 0.27f, 2.45f) : glm::vec3(-0.28f, 0.27f, 2.45f));
  c->node().setLocalEulerAngles({0.0f, slap ? -90.0f : 90.0f, 0.0f});
  if (gr::Node* body = c->body()) {
    body->setLocalPosition(glm::vec3(0.0f));
    body->setLocalEulerAngles({0.0f, 180.0f, 0.0f});
  }
  // These are the same views the slap duel uses for its turns: a duel opens on the player's turn
  // view, and a bout uses the opponent's turn view. The numbers are held in both places, so change
  // them together.
  c->moveFightCamera(slap ? glm::vec3(-1.21f, 0.93f, 1.66f) : glm::vec3(0.125f, 0.907f, 1.429f),
                     slap ? glm::vec3(12.0f, 45.0f, 0.0f) : glm::vec3(11.18f, -27.236f, 0.0f));
  canvas->offUIMainMenu();
  canvas->onShowUI("Fighting", true);
  return true;
}

// ---------------------------------------------------------------- win

void Control_Fighting::startWin() {
  if (!isActiveAndEnabled() || winStarted || loseStarted) return;
  // Set at once, so a startLose that arrives during the win animation is refused.
  winStarted = true;
  if (btn_TapHit) btn_TapHit->setActive(false);
  if (SliderHit) SliderHit->setActive(false);
  if (bt_hit) bt_hit->setActive(false);
  if (CharacterScript* c = CharacterScript::Instance())
    c->animationWin();
  else
    showUIWin();
}

void Control_Fighting::showUIWin() {
  // The guard tests isWinGame rather than winStarted, because startWin has already set winStarted
  // by the time the panel is due.
  if (!isActiveAndEnabled() || isWinGame || loseStarted) return;  // once per fight
  winStarted = true;
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundVictory();
  // A tutorial win returns here, before storeWin: the ladder doesn't move, no prize is recorded,
  // and the fight closes without a panel.
  if (common::isTutorial) {
    touchContinous();
    return;
  }
  // The win is stored before the panel appears, so a prize left unclaimed when the game closes is
  // still owed at the next start.
  storeWin();
  // storeWin has already raised the level, so this is the next opponent. Beating opponent 1 gives
  // 2 and no rating popup; beating opponent 2 gives 3 and asks for it.
  const int level = isGameSlap ? common::save_enemy_slap : common::save_enemy_boxing;
  if (level > 2)
    if (Advertisements* ads = Advertisements::Instance()) ads->showPopupRate();
  const float prize = static_cast<float>(common::reward_win_enemy);
  if (lb_money_win) lb_money_win->setText("+" + common::FormatMoneyK(prize));
  if (lb_money_winX2) lb_money_winX2->setText(common::FormatMoneyK(2.0f * prize));
  isWinGame = true;
  if (UI_Win) UI_Win->setActive(true);
  if (Advertisements* ads = Advertisements::Instance()) ads->changeToShowMrecHideBanner();
}

// The ladder's step and the prize owed, one transaction.
void Control_Fighting::storeWin() {
  gr::PrefsBatch save;
  std::string event;
  if (isGameSlap) {
    // The event name is built before the step up, so it names the beaten opponent: at level 4 it
    // ends in 4 while 5 is saved.
    event = "Win_Boss_Slap_" + std::to_string(common::save_enemy_slap);
    common::save_enemy_slap = Ultility::addClamped(common::save_enemy_slap, 1);
    save.setInt(common::Save_Enemy_Slap, common::save_enemy_slap);
  } else {
    event = "Win_Boss_Boxing_" + std::to_string(common::save_enemy_boxing);
    common::save_enemy_boxing = Ultility::addClamped(common::save_enemy_boxing, 1);
    common::save_win_steake = Ultility::addClamped(common::save_win_steake, 1);
    save.setInt(common::Save_Enemy_Boxing, common::save_enemy_boxing);
    save.setInt(common::Save_Number_Winsteack, common::save_win_steake);
  }
  // A negative reward is stored as 0, which payOwedPrize treats as no debt.
  save.setInt(kPrizeOwedKey, std::max(common::reward_win_enemy, 0));
  common::saveTogether(save);
  prizeOwed = common::reward_win_enemy > 0;
  platform::services(engine()).send(event);
}

// ---------------------------------------------------------------- lose

void Control_Fighting::startLose(float delay) {
  if (!isActiveAndEnabled() || winStarted || loseStarted) return;
  // Raised before the delay, so a second loss or a late win can't start while the panel is
  // waiting.
  loseStarted = true;
  if (btn_TapHit) btn_TapHit->setActive(false);
  if (SliderHit) SliderHit->setActive(false);
  if (bt_hit) bt_hit->setActive(false);
  invoke(delay, [this] {
    if (CharacterScript* c = CharacterScript::Instance()) c->setFightParam("is_wait_boxing", false);
    showUILose();
  });
}

void Control_Fighting::showUILose() {
  if (!isActiveAndEnabled() || (UI_Lose && UI_Lose->activeSelf())) return;
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundLose();
  // No lose panel is shown in the tutorial; touchContinous accepts the tutorial without one.
  if (common::isTutorial) {
    touchContinous();
    return;
  }
  if (UI_Lose) UI_Lose->setActive(true);
  if (Advertisements* ads = Advertisements::Instance()) ads->changeToShowMrecHideBanner();
}

// ---------------------------------------------------------------- claim and return

void Control_Fighting::X2ClamContinous() {
  // Only requests the ad. The doubling and the payment happen in OnClamX2Success, so a request
  // that brings no reward leaves the normal claim open.
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
  if (!isWinGame || claimed_) return;
  Advertisements* ads = Advertisements::Instance();
  if (!ads) return;
  ads->TYPE_REWARD = Advertisements::TYPE_REWARD_X2_COIN_WIN;
  ads->ShowRewardedAd();
}

void Control_Fighting::OnClamX2Success() {
  if (!isActiveAndEnabled() || !isWinGame || claimed_) return;
  // Doubles the shared reward and then takes the normal claim path, which reads it: 500 becomes
  // 1000 and is paid once. claimed_ blocks a later tap on the plain button.
  common::reward_win_enemy = Ultility::mulClamped(common::reward_win_enemy, 2);
  touchContinous();
}

void Control_Fighting::touchContinous() {
  if (!isActiveAndEnabled() || claimed_) return;  // a double tap pays once
  const bool panelShown = (UI_Win && UI_Win->activeSelf()) || (UI_Lose && UI_Lose->activeSelf());
  if (!panelShown && !common::isTutorial) return;
  // Set before the payment and the return, so no later call gets past the guard above.
  claimed_ = true;
  if (Advertisements* ads = Advertisements::Instance()) ads->changeToShowBannerHideMrec();
  if (Sound_Manager::Instance) Sound_Manager::Instance->PlayBackgroundTraining();
  const bool paid = isWinGame && !common::isTutorial;
  if (paid) {
    payPrize(std::max(common::reward_win_enemy, 0));
    coinLabel(scene(), common::reward_win_enemy);
  } else if (isWinGame) {
    payPrize(0);  // the tutorial's fight owes nothing
  }
  prizeOwed = false;
  returnToGym();
}

// Undoes the fight's changes to the shared scene. The ring, the opponents and the spectators are
// restored before the character is looked up, so they are reset even when there is no character.
void Control_Fighting::returnToGym() {
  common::HP_Enemy = common::HP_EnemyNext;
  for (gr::Node* n : {TopHeadBatter, UI_Win, UI_Lose, Point_Target, TextEffect})
    if (n) n->setActive(false);
  if (TableSlap) gr::tween::moveLocalY(*TableSlap, 0.12f, 1.0f);
  // Must come before the block below: it points ani_enemy at child 0, the one whose pose and flags
  // are then reset.
  checkShowEnemySlap(0);
  if (ani_enemy) {
    ani_enemy->setEnabled(true);
    ani_enemy->node().setActive(true);
    ani_enemy->node().setLocalPosition(glm::vec3(0.0f));
    ani_enemy->node().setLocalEulerAngles({0.0f, -45.0f, 0.0f});
    for (const char* p : {"is_head", "is_die", "is_sweetFall", "is_prepare_slap", "is_prepare_slaped", "is_victory"})
      ani_enemy->setBool(p, false);
  }
  if (EnemyBoxing::Instants) EnemyBoxing::Instants->setKickOff(false);
  if (EnemySlap::Instance) EnemySlap::Instance->resetOrigin();
  const bool slap = isGameSlap;
  common::up_20_percent_dame = false;
  callSpectators(false, slap);
  if (FightArena) FightArena->setActive(false);
  clearRing(false);
  CharacterScript* c = CharacterScript::Instance();
  if (!c) return;
  // Clears the double speed that gotoPrepareBattle gave the player's animator, along with any slow
  // motion still applied to it.
  if (gr::Animator* a = c->animator()) a->setSpeed(1.0f);
  for (const char* p : {"is_lose_0", "is_lose_1", "is_victory", "is_idle_slaped", "is_prepare_slap", "is_tired"})
    c->setFightParam(p, false);
  c->visiblePointTarget(false);
  c->showHideEffectAtHand(false);
  c->BackToNormal(slap ? "fight_slap" : "fighting");  // hides this panel: nothing of the fight runs on
  c->switchFightTriggers(true);
  if (common::up_20_percent_exp) c->showHideEffect20Exp(true);
}
