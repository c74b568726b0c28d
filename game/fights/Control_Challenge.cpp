/*
 * Turns the challenge list's buttons into a boxing or slap ladder, or just closes the list.
 * awake() publishes the instance in Instant and wires the buttons; both fight buttons go through
 * startFight(), which hides the list before it checks whether the character is free. The shared
 * flag common::gotoFromChallenge stays set only if the character's status has changed by the end
 * of that call.
 */
#include "game/fights/Control_Challenge.h"

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/ui/button.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/Sound_Manager.h"
#include "game/state/common.h"

using Ultility::common;

namespace {

void buttonSound() {
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
}

}  // namespace

void Control_Challenge::awake() {
  Instant = this;
  if (auto* b = bind<gr::Button>("Box/onTouchBoxingFight")) b->onClick.addListener([this] { onTouchBoxingFight(); });
  if (auto* b = bind<gr::Button>("Box/onTouchSlapFight")) b->onClick.addListener([this] { onTouchSlapFight(); });
  if (auto* b = bind<gr::Button>("Box/btn_Close/onCloseChallenge"))
    b->onClick.addListener([this] { onCloseChallenge(); });
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void Control_Challenge::onDestroy() {
  // A list that has already been replaced in Instant must not clear the newer one's pointer or
  // remove its automation entry.
  if (Instant != this) return;
  Instant = nullptr;
  if (auto* automation = gr::automation::Context::of(engine())) automation->registry().remove("Control_Challenge");
}

void Control_Challenge::onTouchBoxingFight() { startFight(true); }
void Control_Challenge::onTouchSlapFight() { startFight(false); }

// Only a free character goes: a ladder over a running activity would leave it half in both.
void Control_Challenge::startFight(bool boxing) {
  buttonSound();
  CharacterScript* c = CharacterScript::Instance();
  node().setActive(false);
  if (!c || c->_status != STATUS::WAIT || c->is_stop_move) return;
  // Set before the goto call so that the flag is already in place while the ladder opens. A status
  // still at WAIT afterwards means nothing opened, and a flag left behind would then mark a later
  // ladder as coming from this list.
  common::gotoFromChallenge = true;
  if (boxing)
    c->gotoBoxingFight();
  else
    c->gotoSlapFight();
  if (c->_status == STATUS::WAIT) common::gotoFromChallenge = false;  // no ladder opened
}

void Control_Challenge::onCloseChallenge() {
  buttonSound();
  node().setActive(false);
}

void Control_Challenge::registerAutomation(gr::automation::Registry& registry) {
  using C = Control_Challenge;
  auto c = registry.controller("Control_Challenge", &C::Instant);
  c.method("onTouchBoxingFight", &C::onTouchBoxingFight);
  c.method("onTouchSlapFight", &C::onTouchSlapFight);
  c.method("onCloseChallenge", &C::onCloseChallenge);
}
