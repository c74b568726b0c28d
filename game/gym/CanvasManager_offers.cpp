// CanvasManager: the free upgrade, the hats, the boost grants, the skate offer and the dates.
#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "game/boosts/ItemFlyAround.h"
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
#include "game/state/common.h"
#include "game/state/counters.h"
#include "game/widgets/ControlSkyBox.h"

using Ultility::common;

// Rewards reach the published instance, so the process-wide table never holds a stale one.
void CanvasManager::registerRewards() {
  using A = Advertisements;
  // Each entry needs a callback without arguments, so this wraps a handler in two steps: the outer
  // call keeps a plain function pointer, which works because the handlers below capture nothing,
  // and the inner lambda looks up Instants when the reward arrives. With no instance published at
  // that moment the reward does nothing.
  const auto on = [](void (*fn)(CanvasManager&)) {
    return [fn] {
      if (CanvasManager* m = Instants) fn(*m);
    };
  };
  A::registerReward(A::TYPE_REWARD_GOTO_CINEMA, on([](CanvasManager& m) { m.onRewardSuceesGotoCinema(true); }));
  A::registerReward(A::TYPE_REWARD_GOTO_BAR, on([](CanvasManager& m) { m.onRewardSuceesGotoBar(true); }));
  A::registerReward(A::TYPE_REWARD_GOTO_COFFEE, on([](CanvasManager& m) { m.onRewardSuceesGotoCoffee(true); }));
  A::registerReward(A::TYPE_REWARD_UPDATE_FREE_ITEM, on([](CanvasManager& m) { m.onUpdateFreeItemSuccess(); }));
  A::registerReward(A::TYPE_REWARD_USE_SKATE, on([](CanvasManager& m) { m.onReceivSkate(); }));
  A::registerReward(A::TYPE_TRAVEL_MAP, on([](CanvasManager& m) { m.onFlyNowSuccess(); }));
  A::registerReward(A::TYPE_GOTO_CHAMPION, on([](CanvasManager& m) { m.successGoToChampion(); }));
  // Passing true pays the fivefold amount. The type is the one onTouchRewardOfflineInCome
  // requests, so the two must change together.
  A::registerReward(A::TYPE_REWARD_OFFLINE_INCOME, on([](CanvasManager& m) { m.onClaimOffline(true); }));
}

// ---------------------------------------------------------------- free upgrade

void CanvasManager::showTutorialUpdateFree() {
  if (TutorialUpdateUI) TutorialUpdateUI->setActive(true);
}

// Only asks for the reward; the level rises in onUpdateFreeItemSuccess, which registerRewards ties
// to the same type.
void CanvasManager::UpdateFreeItem() { requestReward(Advertisements::TYPE_REWARD_UPDATE_FREE_ITEM); }

// Closing the panel is not enough to restart the needs: runNeedMeters waits for the panel to go
// inactive, and needsPaused() also holds the meters while either first-guide flag is set, so both
// flags are cleared here.
void CanvasManager::onHideTutorialUpdateFree() {
  if (TutorialUpdateUI) TutorialUpdateUI->setActive(false);
  common::isShowFirstTutorialEat = false;
  common::isShowFirstTutorialToilet = false;
}

// One level of the station being trained, without a price and past the level limit.
void CanvasManager::onUpdateFreeItemSuccess() {
  // Runs before the status check, so the panel closes even when no station matches and no level is
  // given.
  onHideTutorialUpdateFree();
  if (Sound_Manager::Instance) Sound_Manager::play(Sound_Manager::Instance->clip_upgrade);
  CharacterScript* c = CharacterScript::Instance();
  if (!c) return;
  // Holds what differs between the stations, so the steps after the switch are written once. level
  // points at the counter in common, so raising it changes the shared value and not a copy; panel
  // may be null and is checked before use.
  struct Station {
    int* level;
    const std::string* key;
    int type;
    Control_Station* panel;
  };
  Station s{};
  // The speed statuses, and BOXING_THREE, raise the same level as their plain status.
  switch (c->_status) {
    case STATUS::BOXING:
    case STATUS::BOXING_SPEED:
    case STATUS::BOXING_THREE:
      s = {&common::save_level_Boxing, &common::Save_Lvl_Boxing, EventAnimation::kBoxing, Control_Boxing::Instant};
      break;
    case STATUS::RUNNING:
    case STATUS::RUNNING_SPEED:
      s = {&common::save_level_Run, &common::Save_Lvl_Run, EventAnimation::kRun, Control_Running::Instant};
      break;
    case STATUS::LIFT:
    case STATUS::LIFTING_SPEED:
      s = {&common::save_level_Lift, &common::Save_Lvl_Lift, EventAnimation::kLift, Control_Lifting::Instant};
      break;
    case STATUS::SWAT:
    case STATUS::SWAT_SPEED:
      s = {&common::save_level_Swat, &common::Save_Lvl_Swat, EventAnimation::kSwat, Control_Swat::Instant};
      break;
    default: return;  // no station is being trained: nothing to upgrade
  }
  *s.level = Ultility::addClamped(*s.level, 1);  // the level limit does not apply here
  // Without a prefs store the new level lives in memory only, yet the displays below still show
  // it.
  if (gr::Prefs* prefs = common::prefs()) prefs->setInt(*s.key, *s.level);
  if (EventAnimation::Instants) EventAnimation::Instants->updateInfoPlayer(s.type);
  if (s.panel) {
    s.panel->updateInfoUpdate();
    s.panel->showEffectUpdate();
  }
}

// ---------------------------------------------------------------- hats

bool CanvasManager::OpenHatInList(int id, int reward) {
  auto& hats = common::list_my_hat;
  // Valid ids run from 0 to kHatCount - 1. For a bad one the list stays untouched and false is
  // returned, so the caller can tell that no hat was given.
  if (id < 0 || id >= common::kHatCount) {
    gr::log::error("gym", "Failed to open hat '" + std::to_string(id) + "': there are " +
                              std::to_string(common::kHatCount) + " hats");
    return false;
  }
  // A short list (damaged in memory) gets the missing hats at count 0 rather than losing this one.
  const Ultility::StringList defaults = Ultility::defaultHatList();
  while (hats.size() <= static_cast<size_t>(id)) hats.push_back(defaults[hats.size()]);
  int hat = id, count = 0;
  Ultility::parseHatEntry(hats[static_cast<size_t>(id)], hat, count);
  // The reward replaces the old count and is not added to it: a hat at count 1 opened with reward
  // 2 ends at 2, not 3. The hat number comes from the parsed entry.
  hats[static_cast<size_t>(id)] = Ultility::hatEntry(hat, reward);
  saveListMyHat();
  return true;
}

// The collection is one joined string under one key, so a change to a single hat rewrites the
// whole list.
void CanvasManager::saveListMyHat() {
  if (gr::Prefs* prefs = common::prefs())
    prefs->setString(common::Save_Lis_My_Hat, common::joinList(common::list_my_hat));
}

// The lucky-spin hat: one hat still at count 0 or 1 reaches 2; a full collection gets nothing.
void CanvasManager::randowmSkin() {
  // This variant is for a caller with nothing else to store; one with more values passes its own
  // batch to randowmSkinInto.
  gr::PrefsBatch save;
  randowmSkinInto(save);
  common::saveTogether(save);
}

// Changes the list in memory but only fills the batch. The caller must hand the batch to
// common::saveTogether, as randowmSkin does, or the new hat is not stored.
void CanvasManager::randowmSkinInto(gr::PrefsBatch& save) {
  auto& hats = common::list_my_hat;
  const std::vector<size_t> open = Ultility::hatsOpenForAStep(hats);
  if (!open.empty()) {
    // open holds positions in hats, so the random number chooses among those and not among all
    // hats: with open = {2, 5, 9}, drawing 1 gives pick 5.
    const size_t pick = open[static_cast<size_t>(engine().random().range(0, static_cast<int>(open.size())))];
    int hat = 0, count = 0;
    Ultility::parseHatEntry(hats[pick], hat, count);
    // The count is set and not stepped, so entries at 0 and at 1 both end at the same value after
    // one draw.
    hats[pick] = Ultility::hatEntry(hat, static_cast<int>(kHatUnlockedCount));
  }
  // With no open hat the unchanged list still goes into the batch.
  save.setString(common::Save_Lis_My_Hat, common::joinList(common::list_my_hat));
}

// ---------------------------------------------------------------- dates

void CanvasManager::enterDate(Date date, bool show) {
  // object is the name looked up in the scene and night tells whether the sky changes with the
  // date; option goes to the event log, while choice and mission are used only in messages.
  struct Row {
    const char* option;
    const char* choice;
    int mission;
    const char* object;
    bool night;
  };
  static const Row rows[] = {
      {"Date_Movie", "cinema", 4, "Cinema", true},
      {"Date_Club", "barclub", 5, "BarClub", true},
      {"Date_Dinner", "coffe", 3, "CoffeMeet", false},
  };
  // The enum's value is the row index, so the rows must stay in the order of Date, and a new date
  // needs its row at the matching place.
  const Row& row = rows[static_cast<int>(date)];
  gr::Node* place = scene().findByName(row.object);
  // Only entering is refused. Leaving goes on without the place, so that the light, the camera and
  // the HUD still come back.
  if (show && !place) {
    // Without the date's place the gym would go dark with no way back.
    gr::log::error("gym",
                   std::string("Failed to enter date '") + row.choice + "': no scene object '" + row.object + "'");
    return;
  }
  common::fireBaseLogEventModeDate(row.option);
  gym::pendingCall(std::string("Control_Talking: hide, type_chose '") + row.choice + "', saveMissionGirl(" +
                   std::to_string(row.mission) + ")");
  // Both directions share the steps from here on: with show true the character is held and the
  // gym's light, camera and HUD go off while the place goes on; with false each of these is
  // reversed. The light and camera are looked up again on leaving, when they are inactive, so the
  // lookup must find inactive nodes too.
  if (CharacterScript* c = CharacterScript::Instance()) c->is_stop_move = show;
  if (show && ItemFlyAround::Instant) ItemFlyAround::Instant->removeAllChildFly();
  for (const char* gym : {"Main_Light", "Main_Camera"})
    if (gr::Node* n = scene().findByName(gym)) n->setActive(!show);
  showHudCanvas(!show);
  if (place) place->setActive(show);
  // Date_Dinner is the one row without night: the sky stays as it is on entering and on leaving.
  if (!row.night) return;
  if (ControlSkyBox::Instance)
    ControlSkyBox::Instance->changeSkyNight(show);
  else
    gym::pendingCall(std::string("ControlSkyBox.changeSkyNight(") + (show ? "true" : "false") + "): no sky controller");
}
