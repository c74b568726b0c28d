// CharacterScript: the station extra rewards (extra coins, extra strength, auto-training).
#include <cmath>

#include "engine/core/log.h"
#include "game/gym/BtnMoreBottom.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EventAnimation.h"
#include "game/gym/Sound_Manager.h"
#include "game/services/Advertisements.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

// Whole part, never below 0 (a label or a credit of a float amount).
int wholePart(float value) {
  // NaN, infinity and negative amounts give 0, as converting them to int would be undefined or put
  // a minus in the label.
  if (!std::isfinite(value) || value <= 0.0f) return 0;
  // The cap stays below the int limit of 2147483647; smaller amounts lose their fraction, so 12.9
  // becomes 12.
  return value >= 2.0e9f ? 2000000000 : static_cast<int>(value);
}

std::string plusLabel(float value) { return "+" + common::FormatMoneyK(static_cast<float>(wholePart(value))); }

void refreshLabels(const CharacterScript& c) {
  // Each bar gets both labels, so the two offers stay in step whichever amount was recalculated.
  for (BtnMoreBottom* bar : BtnMoreBottom::all())
    bar->setLabels(plusLabel(c.coin_can_get_more), plusLabel(c.muscle_can_get_more));
}

void startVideo(int kind, const char* what) {
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
  if (EventAnimation::Instants) EventAnimation::Instants->startCountTimeNoTouchInTraining();
  Advertisements* ads = Advertisements::Instance();
  // Without an ad policy nothing is granted; the click sound and the no-touch timer have already
  // run.
  if (!ads) {
    gr::log::error("gym", std::string("Failed to show the rewarded video for ") + what + ": no ad policy in this run");
    return;
  }
  // Set before the video is shown, as it names which registered reward the video is for.
  ads->TYPE_REWARD = kind;
  ads->ShowRewardedAd();
}

// One use of this launch's offer at the station the status trains at.
void useOne(int* counter) {
  // A null or used-up counter is left alone, so the count does not go below 0.
  if (counter && *counter > 0) --*counter;
}

}  // namespace

void CharacterScript::registerOfferRewards() {
  // The character is looked up when the reward arrives; if there is none by then, the reward does
  // nothing.
  Advertisements::registerReward(Advertisements::TYPE_REWARD_MORECOIN, [] {
    if (CharacterScript* c = Instance()) c->onTouchMoreCoinSuccess();
  });
  Advertisements::registerReward(Advertisements::TYPE_REWARD_MOREMUSCLE, [] {
    if (CharacterScript* c = Instance()) c->onTouchMoreMuscleSuccess();
  });
  Advertisements::registerReward(Advertisements::TYPE_REWARD_AUTO_CLICK, [] {
    if (CharacterScript* c = Instance()) c->onTouchAutoClickSuccess();
  });
}

void CharacterScript::getCoinCanAddMore() {
  // A ratio of 3 and an income of 50 offer 150.
  coin_can_get_more = static_cast<float>(common::ratio_x_coin) * static_cast<float>(common::Unit_InCome);
  refreshLabels(*this);
}

void CharacterScript::getMuscleCanAddMore() {
  muscle_can_get_more = common::Unit_Exp * static_cast<float>(common::ratio_x_muscle);
  refreshLabels(*this);
}

void CharacterScript::onTouchMoreCoin() { startVideo(Advertisements::TYPE_REWARD_MORECOIN, "extra coins"); }

void CharacterScript::onTouchMoreMuscle() { startVideo(Advertisements::TYPE_REWARD_MOREMUSCLE, "extra strength"); }

void CharacterScript::onTouchMoreCoinSuccess() {
  useOne(BtnMoreBottom::coinCounter(_status));
  // Credits the amount that was on offer; it must run before getCoinCanAddMore replaces it.
  if (EventAnimation::Instants) EventAnimation::Instants->addItemEarn(0, wholePart(coin_can_get_more), 0.0f);
  getCoinCanAddMore();
  for (BtnMoreBottom* bar : BtnMoreBottom::all())
    if (bar->btnMoreCoin) bar->btnMoreCoin->setActive(false);
}

void CharacterScript::onTouchMoreMuscleSuccess() {
  useOne(BtnMoreBottom::muscleCounter(_status));
  // Kind 1 is strength, where the coin reward passes 0. As there, the credit comes before the
  // recalculation.
  if (EventAnimation::Instants) EventAnimation::Instants->addItemEarn(1, wholePart(muscle_can_get_more), 0.0f);
  getMuscleCanAddMore();
  for (BtnMoreBottom* bar : BtnMoreBottom::all())
    if (bar->btnMoreMuscle) bar->btnMoreMuscle->setActive(false);
}

void CharacterScript::onTouchAutoClick() {
  // At this tutorial step auto-training starts without a video and runs for its own duration.
  if (common::isTutorial && common::stepTutorial == kAutoClickTutorialStep) {
    if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
    if (EventAnimation::Instants) EventAnimation::Instants->startCountTimeNoTouchInTraining();
    startAutoClick(kAutoClickTutorialSeconds);
    return;
  }
  startVideo(Advertisements::TYPE_REWARD_AUTO_CLICK, "auto-training");
}

void CharacterScript::onTouchAutoClickSuccess() { startAutoClick(kAutoClickSeconds); }

void CharacterScript::startAutoClick(float seconds) {
  common::is_autoClick = true;
  showSfxFaster(true);
  // A new start replaces the running timer instead of adding to it; the old one would otherwise
  // end the new period early.
  if (autoClickEnd_) cancelInvoke(autoClickEnd_);
  autoClickEnd_ = invoke(seconds, [this] {
    // Zeroed so that a later start does not try to cancel a timer that has already fired.
    autoClickEnd_ = 0;
    common::is_autoClick = false;
    showSfxFaster(false);
  });
}
