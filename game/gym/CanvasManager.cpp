// CanvasManager: scene start and end.
#include "game/gym/CanvasManager.h"
#include "engine/core/content_fields.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/automation/context.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "game/boosts/ItemFlyAround.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EventAnimation.h"
#include "game/gym/PendingCall.h"
#include "game/progression/Control_dayly.h"
#include "game/services/FireBaseManager.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

// Default stream formatting keeps six significant digits and no trailing zeros: 12.5 gives "12.5"
// and 1234.567 gives "1234.57".
std::string decimalText(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

void CanvasManager::deserialize(const nlohmann::json& data) {
  gr::ContentFields in(data);
  in.read("is_holliday", is_holliday);
  in.finish();
}

// ---------------------------------------------------------------- scene start

void CanvasManager::awake() {
  // Published before the binding and loading below, so that code they reach can already find this
  // controller.
  Instants = this;
  bindHud();
  bindButtons();
  applyButtonGates();
  registerRewards();
  Ultility::GymStartHooks hooks;
  hooks.showWalkingGirls = [this](int) { updateShowGirl(); };
  hooks.refreshLevelLabels = [] {};  // the station level labels refresh themselves when shown
  hooks.showExpBoostEffect = [this] {
    if (CharacterScript* c = CharacterScript::Instance())
      c->showHideEffect20Exp(true);
    else
      auraPending_ = true;  // the character wakes after us: show the aura when we start
  };
  // The hooks must be filled in before this call receives them, and the HUD is bound by then
  // because showWalkingGirls calls back into this object.
  common::loadAtGymStart(hooks);
  // The context is null when the engine runs without automation, and then nothing is registered.
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void CanvasManager::onEnable() { checkInGameAds(); }

void CanvasManager::start() {
  // A frame-rate target of 60 is the presenter's business here.
  if (auraPending_)
    if (CharacterScript* c = CharacterScript::Instance()) c->showHideEffect20Exp(true);
  if (common::is_use_skate) {
    time_use_skate = common::time_use_skate;  // a ride that began on the other map goes on
  } else {
    startCountTimeShowSkate();
  }
  // The tutorial branch starts neither the flying items nor the world-time request; both belong to
  // a normal start.
  if (common::isTutorial) {
    if (auto* analytics = Vondra::FireBaseManager::registered()) analytics->LogFirebaseEvent("tutorial_step_1");
    showTutorial("嗨!欢迎来健身房.我是你的私人教练,丽莎..", "点击继续", 2.0f);
  } else {
    if (EventAnimation::Instants) EventAnimation::Instants->updateInfoPlayer(EventAnimation::kNone);
    if (ItemFlyAround::Instant) ItemFlyAround::Instant->callItemFlyAfterLoad();
    startGet();
    gym::pendingCall("CanvasManager: destroy the tutorial's slap opponent (List_enemy_slap[1])");
  }
  // onEnable has already made this check once; it is repeated here, after the stored state is
  // loaded and the tutorial branch has run.
  checkInGameAds();
  if (EventAnimation::Instants) EventAnimation::Instants->prepareTrainingTables();
  refreshHudLabels();
  Control_dayly::grantStoredPrize();  // a spin a kill cut short
}

// ---------------------------------------------------------------- scene end

void CanvasManager::onDestroy() {
  // Another controller may have taken Instants already. This one must then neither write its own
  // times to the prefs nor clear the pointer that now belongs to the other.
  if (Instants != this) return;
  if (gr::Prefs* prefs = common::prefs()) {
    storeQuitTime();
    if (common::up_20_percent_exp)
      prefs->setString(common::SAVE_TIME_20_PERCENT_EXP, decimalText(common::count_time_20_exp));
  }
  // Lookups after this point get null instead of a destroyed object.
  Instants = nullptr;
}
