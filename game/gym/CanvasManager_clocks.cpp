// CanvasManager: the gym's clocks, in the order the frame runs them.
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <sstream>
#include <string>

#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/PendingCall.h"
#include "game/services/Advertisements.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

std::string secondsText(float seconds) {
  std::ostringstream out;
  out << seconds;
  return out.str();
}

// Advances the gym's timers by the frame's delta time and mirrors them in the HUD. update() runs
// one step per feature in a fixed order; most steps count a clock, act when it crosses its limit
// and pass the remaining time to a shared item drawer. State that belongs to the whole game sits
// in `common`, the rest in members. A map flight cuts the frame short, which freezes the later
// clocks at their current values.
bool isCrowdStatus(STATUS s) { return s >= STATUS::BOXING_THREE && s <= STATUS::LIFT_THREE; }

// An item with time left shows with its share of the full time; otherwise it hides, empty.
void showItem(gr::Node* item, gr::Image* fill, float left, float full) {
  const bool on = left > 0.0f;
  // Calls setActive only on a change, since this runs every frame.
  if (item && item->activeSelf() != on) item->setActive(on);
  // With full at 30, 15 seconds left fill 0.5 and 45 are capped at 1. A full time of zero gives 0
  // instead of a division by zero.
  if (fill) fill->fillAmount = on && full > 0.0f ? std::fmin(left / full, 1.0f) : 0.0f;
}

}  // namespace

void CanvasManager::update() {
  const float dt = time().deltaTime;
  runBackKey();               // input first: a panel closed now is closed for this frame's clocks
  runStrengthBoost(dt);       // 1
  runInterstitialNotice(dt);  // 2
  count_time_play += dt;      // 3
  runDailyTaskCountdown(dt);  // 4
  runQuitTime(dt);
  refreshHudLabels();
  CharacterScript* c = CharacterScript::Instance();
  if (c && c->_status == STATUS::CHANGE_MAP) {  // 5: the flight owns the frame
    if (item_skate) item_skate->setActive(false);
    showThinking(false);
    return;
  }
  runSkate(dt);         // 6
  runCrowd(dt);         // 7
  runBoostClocks(dt);   // 8
  runNeedMeters(dt);    // 9
  needsConsequences();  // 10
  runFightTurns(dt);    // 11
}

// Remembers texts per canvas, so a new scene's canvas logs them once more. The set's transparent
// comparison finds a string_view without building a string each frame.
void CanvasManager::pendingOnce(std::string_view what) {
  if (pendingLogged_.find(what) != pendingLogged_.end()) return;
  pendingLogged_.emplace(what);
  gym::pendingCall(what);
}

void CanvasManager::runStrengthBoost(float dt) {
  if (!common::up_20_percent_exp) return;
  common::count_time_20_exp -= dt;
  if (common::count_time_20_exp >= 0.0f) {
    // Stored while it runs, not only when the scene ends: a killed game resumes the boost with
    // at most kBoostSaveSeconds more than it had, never at its full length.
    boostUnsaved_ += dt;
    if (boostUnsaved_ >= kBoostSaveSeconds) {
      boostUnsaved_ = 0.0f;
      if (gr::Prefs* prefs = common::prefs())
        prefs->setString(common::SAVE_TIME_20_PERCENT_EXP, secondsText(common::count_time_20_exp));
    }
    return;
  }
  boostUnsaved_ = 0.0f;
  common::up_20_percent_exp = false;
  if (CharacterScript* c = CharacterScript::Instance()) c->showHideEffect20Exp(false);
  if (gr::Prefs* prefs = common::prefs()) prefs->setString(common::SAVE_TIME_20_PERCENT_EXP, "0");
}

void CanvasManager::runInterstitialNotice(float dt) {
  if (!common::start_count_time_show_inter) return;
  common::count_time_show_inter += dt;
  const int left =
      static_cast<int>(common::max_time_count_down_inter) - static_cast<int>(common::count_time_show_inter);
  if (txt_count) txt_count->setText(std::to_string(left > 0 ? left : 0));
  if (common::count_time_show_inter < common::max_time_count_down_inter) return;
  common::count_time_show_inter = 0.0f;
  common::show_notice_ads_inter = true;
  common::start_count_time_show_inter = false;
  if (NoticeShowAdsInterstitial) NoticeShowAdsInterstitial->setActive(false);
  if (Advertisements* ads = Advertisements::Instance()) ads->changeToShowBannerHideMrec();
}

// At zero or below the item is empty and a crowd status ends, but only once no body change or
// merge is running.
void CanvasManager::runCrowd(float dt) {
  CharacterScript* c = CharacterScript::Instance();
  if (time_three_person <= 0.0f) {
    showItem(item_three_person, fill_three_person, 0.0f, max_time_three_person);
    if (c && isCrowdStatus(c->_status) && !c->isChangeBody && !c->isMergePerson) {
      time_three_person = -1.0f;
      pendingOnce("CharacterScript.removeThreePersion: the crowd dissolves");
    }
    return;
  }
  // The crowd's time stands still during a body change, so the change does not use it up.
  if (c && c->isChangeBody) return;
  time_three_person -= dt;
  showItem(item_three_person, fill_three_person, time_three_person, max_time_three_person);
}

void CanvasManager::fixedUpdate() {
  // The thought bubble keeps facing the camera however the character turns.
  if (!thinking_) return;
  if (CharacterScript* c = CharacterScript::Instance()) {
    // Yaw from the forward axis: euler angles of a quaternion may swap 180-degree turns.
    const glm::vec3 forward = c->node().localRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    thinking_->setLocalEulerAngles({0.0f, -yaw, 0.0f});
  }
}
