/*
 * Wires the panel's two buttons and logs its showing and the buy click as analytics events. Buying
 * raises a shared flag and makes a pending call but leaves the panel open; closing is what hides
 * it and gives the screen and the character back to the game.
 */
#include "game/services/Control_no_ads.h"

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/ui/button.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/PendingCall.h"
#include "game/gym/Sound_Manager.h"
#include "game/services/FireBaseManager.h"
#include "game/state/common.h"

using Ultility::common;

namespace {
void logEvent(const char* name) {
  if (Vondra::FireBaseManager* fb = Vondra::FireBaseManager::registered()) fb->LogFirebaseEvent(name);
}
}  // namespace

void Control_no_ads::awake() {
  Instant = this;
  if (auto* close = bind<gr::Button>("Panel/btn_CloseNoAds")) close->onClick.addListener([this] { onCloseNoAds(); });
  if (auto* buy = bind<gr::Button>("Panel/btn_BuyRemoveAds")) buy->onClick.addListener([this] { BuyRemoveAds(); });
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void Control_no_ads::onEnable() { logEvent("IAP_popup_remove_ads_show"); }

void Control_no_ads::onDestroy() {
  // awake() overwrites Instant unconditionally, so the panel that woke last owns it. An earlier
  // one must not clear the pointer or remove the controller when it goes.
  if (Instant != this) return;
  Instant = nullptr;
  if (auto* automation = gr::automation::Context::of(engine())) automation->registry().remove("Control_no_ads");
}

void Control_no_ads::BuyRemoveAds() {
  logEvent("IAP_popup_remove_ads_click");
  common::inProcessBuyingPopupNoAds = true;
  gym::pendingCall("ShopScript.NonConsumable_Btn_Pressed(8): buy com.gym.noads");
}

void Control_no_ads::onCloseNoAds() {
  // Hiding the node is also what brings the banner back, through the ChangeBannerMrec it carries.
  node().setActive(false);
  // Canvas, bars, character and sound are each tested separately, so one that is absent does not
  // stop the rest.
  if (CanvasManager* canvas = CanvasManager::Instants)
    for (gr::Node* bar : {canvas->TopMain, canvas->MidMain})
      if (bar) bar->setActive(true);
  if (CharacterScript* c = CharacterScript::Instance()) c->BackToNormal("mission");
  if (Sound_Manager::Instance) Sound_Manager::play(Sound_Manager::Instance->clip_button);
}

void Control_no_ads::registerAutomation(gr::automation::Registry& registry) {
  auto c = registry.controller("Control_no_ads", &Control_no_ads::Instant);
  c.method("BuyRemoveAds", &Control_no_ads::BuyRemoveAds);
  c.method("onCloseNoAds", &Control_no_ads::onCloseNoAds);
}
