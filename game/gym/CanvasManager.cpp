// CanvasManager: scene start and end, and the per-frame clocks built so far.
#include "game/gym/CanvasManager.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/time.h"
#include "engine/automation/context.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EventAnimation.h"
#include "game/gym/PendingCall.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

int64_t unixNow() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string decimalText(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

bool isCrowdlessOrFightStatus(STATUS s) {
  switch (s) {
    case STATUS::OLYMPIC_SWIM:
    case STATUS::OLYMPIC_SWIMMING:
    case STATUS::OLYMPIC_SWIMMING_BACK:
    case STATUS::OLYMPIC_REWARD:
    case STATUS::GOTO_BASEBALL:
    case STATUS::FIGHTING:
    case STATUS::SLAPING: return true;
    default: return false;
  }
}

}  // namespace

void CanvasManager::deserialize(const nlohmann::json& data) {
  if (data.contains("is_holliday") && data["is_holliday"].is_boolean()) is_holliday = data["is_holliday"].get<bool>();
}

// ---------------------------------------------------------------- scene start

void CanvasManager::awake() {
  Instants = this;
  bindHud();
  Ultility::GymStartHooks hooks;
  hooks.showWalkingGirls = [](int) {};  // the walking girls come with the social work
  hooks.refreshLevelLabels = [] {};     // the station level labels refresh themselves when shown
  hooks.showExpBoostEffect = [this] {
    if (CharacterScript* c = CharacterScript::Instance())
      c->showHideEffect20Exp(true);
    else
      auraPending_ = true;  // the character wakes after us: show the aura when we start
  };
  common::loadAtGymStart(hooks);
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void CanvasManager::start() {
  // A frame-rate target of 60 is the presenter's business here.
  if (auraPending_)
    if (CharacterScript* c = CharacterScript::Instance()) c->showHideEffect20Exp(true);
  if (!common::is_use_skate) gym::pendingCall("CanvasManager: the skate appearance timer");
  if (common::isTutorial) {
    gym::pendingCall("Tutorial: step 1 and its speech panel");
  } else if (EventAnimation::Instants) {
    EventAnimation::Instants->updateInfoPlayer(EventAnimation::kNone);
  }
  if (EventAnimation::Instants) EventAnimation::Instants->prepareTrainingTables();
  refreshHudLabels();
}

// ---------------------------------------------------------------- scene end

void CanvasManager::onDestroy() {
  if (Instants != this) return;
  if (gr::Prefs* prefs = common::prefs()) {
    prefs->setString(common::DataKey_Time_Quit_Game, std::to_string(unixNow()));
    if (common::up_20_percent_exp)
      prefs->setString(common::SAVE_TIME_20_PERCENT_EXP, decimalText(common::count_time_20_exp));
  }
  Instants = nullptr;
}

// ---------------------------------------------------------------- every frame

void CanvasManager::update() {
  const float dt = time().deltaTime;
  // 1. the +20 % strength boost
  if (common::up_20_percent_exp) {
    common::count_time_20_exp -= dt;
    if (common::count_time_20_exp < 0.0f) {
      common::up_20_percent_exp = false;
      if (CharacterScript* c = CharacterScript::Instance()) c->showHideEffect20Exp(false);
      if (gr::Prefs* prefs = common::prefs()) prefs->setString(common::SAVE_TIME_20_PERCENT_EXP, "0");
    }
  }
  // 3. play time
  count_time_play += dt;
  // 8. the doubling boosts
  runBoostClocks(dt);
  // 10. what the needs mean for walking
  updateWalkingSpeed();
  refreshHudLabels();
}

void CanvasManager::runBoostClocks(float dt) {
  for (float* left : {&time_x2_coin, &time_x2_energy, &time_x2_dame})
    if (*left > 0.0f) *left -= dt;
}

void CanvasManager::updateWalkingSpeed() {
  CharacterScript* c = CharacterScript::Instance();
  if (!c) return;
  const bool skate = common::is_use_skate;
  if (common::save_hungry <= 0.0f || common::save_toilet <= 0.0f) {
    if (isCrowdlessOrFightStatus(c->_status)) return;
    if (common::save_hungry <= 0.0f) {
      common::status_hungry = true;
      c->speed = skate ? 0.5f : 0.2f;
    } else {
      common::status_hungry = false;
      c->speed = skate ? 1.0f : 0.5f;
    }
    return;
  }
  if (c->_status == STATUS::GOTO_SWIM) {
    c->speed = 0.2f;
    return;
  }
  common::status_hungry = false;
  c->speed = skate ? 1.0f : 0.5f;
}
