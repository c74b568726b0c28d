// EventAnimation: the four station upgrades and the one-time free-upgrade check.
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/Control_Boxing.h"
#include "game/gym/Control_Lifting.h"
#include "game/gym/Control_Running.h"
#include "game/gym/Control_Swat.h"
#include "game/gym/EventAnimation.h"
#include "game/gym/PendingCall.h"
#include "game/gym/Sound_Manager.h"
#include "game/services/Advertisements.h"
#include "game/state/MessageBox.h"
#include "game/state/common.h"
#include "game/state/counters.h"

using Ultility::common;

// Points at one station's live variables, so a single upgrade() serves all four stations: it
// raises the level and clears the training time through these pointers.
struct EventAnimation::Upgrade {
  int* level;
  const std::string* key;
  int type;
  const char* zone;
  float* trainedSeconds;
};

namespace {

// The write is skipped when there is no prefs store; the value in memory stays as the caller set
// it.
void writeInt(const std::string& key, int value) {
  if (gr::Prefs* prefs = common::prefs()) prefs->setInt(key, value);
}

void message(const std::string& text) {
  if (MessageBox::Instance) MessageBox::Instance->showMessage(text);
}

void playUpgradeSound() {
  if (Sound_Manager::Instance) Sound_Manager::play(Sound_Manager::Instance->clip_upgrade);
}

void playButtonSound() {
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
}

}  // namespace

void EventAnimation::onTouchUpdateRun() {
  upgrade({&common::save_level_Run, &common::Save_Lvl_Run, kRun, "zone1", &common::time_upgrade_run});
}

void EventAnimation::onTouchUpdateBoxing() {
  upgrade({&common::save_level_Boxing, &common::Save_Lvl_Boxing, kBoxing, "zone2", &common::time_upgrade_boxing});
}

void EventAnimation::onTouchUpdateLift() {
  const Upgrade lift{&common::save_level_Lift, &common::Save_Lvl_Lift, kLift, "zone3", &common::time_upgrade_lift};
  if (common::isTutorial) {
    playButtonSound();
    // The tutorial upgrade takes no coins and checks no price. It assigns level 2 instead of
    // adding one, so a second tap during step 6 leaves the level at 2.
    if (common::stepTutorial == 6) {
      playUpgradeSound();
      common::save_level_Lift = 2;
      writeInt(common::Save_Lvl_Lift, 2);
      updateInfoPlayer(kLift);
      refreshStationPanel(kLift, true);
      gym::pendingCall("Tutorial: continue after the first upgrade");
    }
    return;  // while the tutorial runs the lifting upgrade does nothing else
  }
  upgrade(lift);
}

void EventAnimation::onTouchUpdateSwat() {
  upgrade({&common::save_level_Swat, &common::Save_Lvl_Swat, kSwat, "zone4", &common::time_upgrade_swat});
}

// Each refusal returns before anything is charged, so the coins, the level and the training time
// change only on the path that pays.
void EventAnimation::upgrade(const Upgrade& u) {
  playButtonSound();
  if (*u.level < 1) {
    // The load keeps stored levels in range; one set from elsewhere must not index the prices.
    gr::log::error("gym", "Failed to upgrade '" + *u.key + "': level " + std::to_string(*u.level) +
                              " is below the price table; using level 1");
    *u.level = 1;
  }
  const int level = *u.level;
  // Entry n of the table is the price of going from level n to n + 1, so the table's size is also
  // the top level. With 10 entries, level 9 pays entry 9 and becomes 10, and the next tap ends
  // here. Entry 0 is not used, as the level is at least 1 by now.
  if (level >= static_cast<int>(gold_need_update.size())) {
    message("Max Level Update!!!!");
    return;
  }
  const int price = gold_need_update[static_cast<size_t>(level)];
  if (common::TotalCoin < price) {
    // This check changes state as well as answering: the first shortage gets the free offer, later
    // ones the message with the price. Having exactly the price counts as enough.
    if (!CheckShowTutorialUpdateFreeItem())
      message("需要 " + common::FormatMoneyK(static_cast<float>(price)) + " 金币去升级!");
    else if (CanvasManager::Instants)
      CanvasManager::Instants->showTutorialUpdateFree();
    return;
  }
  playUpgradeSound();
  common::TotalCoin -= price;  // spending never lowers the whole-game total
  *u.level = level + 1;
  gr::PrefsBatch save;  // the coins and the level they paid for: both or neither
  common::addGoldCoin(save);
  // The level has to be raised before this line, since the batch takes the value as it stands
  // here.
  save.setInt(*u.key, *u.level);
  common::saveTogether(save);
  // The training time goes into the log entry before it is cleared below; in the other order the
  // entry would report 0.
  common::fireBaseLogEventTrainingUpgrade(*u.level, common::save_current_level, u.zone,
                                          Ultility::truncToInt(*u.trainedSeconds));
  *u.trainedSeconds = 0.0f;
  updateInfoPlayer(u.type);
  refreshStationPanel(u.type, true);
  if (Advertisements* ads = Advertisements::Instance()) ads->ShowInterstitialAd(common::ad_inter_2_on_off);
}

// Does nothing for an unknown type or when the station's panel does not exist, so callers need not
// check for either.
void EventAnimation::refreshStationPanel(int type, bool effect) {
  Control_Station* panel = nullptr;
  switch (type) {
    case kLift: panel = Control_Lifting::Instant; break;
    case kRun: panel = Control_Running::Instant; break;
    case kSwat: panel = Control_Swat::Instant; break;
    case kBoxing: panel = Control_Boxing::Instant; break;
    default: break;
  }
  if (!panel) return;
  panel->updateInfoUpdate();
  if (effect) panel->showEffectUpdate();
}

// Answers true only on the call that finds the flag unset, and sets it at once in memory and in
// the prefs. Call it only when the offer is really to be shown, because asking uses it up.
bool EventAnimation::CheckShowTutorialUpdateFreeItem() {
  if (common::isTutorialUpdateNotEnough) return false;
  common::isTutorialUpdateNotEnough = 1;
  writeInt(common::Show_tutorial_Update_Item_Not_Enough_Money, 1);
  // The needs stand still while the offer is up.
  common::isShowFirstTutorialEat = true;
  common::isShowFirstTutorialToilet = true;
  return true;
}
