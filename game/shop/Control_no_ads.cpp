/*
 * Runs the remove-ads offer from its showing to a purchase or a close. Each showing copies the
 * current price from ShopScript and logs a view; a press on buy logs a click, marks the purchase
 * and passes it to ShopScript, leaving the panel open; a close hides the panel and gives the
 * screen back to the HUD bars and the character.
 */
#include "game/shop/Control_no_ads.h"

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/Sound_Manager.h"
#include "game/services/FireBaseManager.h"
#include "game/shop/ShopScript.h"
#include "game/state/common.h"
#include "platform/services.h"

using Ultility::common;

namespace {

// Must equal the index of the "BuyRemoveAds" row in Control_iap.cpp, since both are passed to the
// same ShopScript method.
constexpr int kNoAdsIndex = 8;

// Takes one route or the other, not both, so an event is sent once.
void logEvent(gr::Engine& engine, const char* name) {
  if (Vondra::FireBaseManager* fb = Vondra::FireBaseManager::registered())
    fb->LogFirebaseEvent(name);
  else
    platform::services(engine).send(name);
}

}  // namespace

void Control_no_ads::awake() {
  Instant = this;
  if (auto* close = bind<gr::Button>("Panel/btn_CloseNoAds")) close->onClick.addListener([this] { onCloseNoAds(); });
  if (auto* buy = bind<gr::Button>("Panel/btn_BuyRemoveAds")) buy->onClick.addListener([this] { BuyRemoveAds(); });
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void Control_no_ads::onEnable() {
  const ShopScript* shop = ShopScript::Instants;
  gr::log::debug("shop", std::string("ShopScript.Instants === ") + (shop ? shop->node().name() : "none"));
  // With no store or no such product the label keeps its text, and the view event below is still
  // sent.
  if (shop)
    if (const platform::StoreProduct* p = shop->productById("com.gym.noads"))
      if (gr::Node* n = node().find("Panel/btn_BuyRemoveAds/txt_cost"))
        if (auto* t = n->getComponent<gr::Text>()) t->setText(p->priceText + " " + p->currency);
  logEvent(engine(), "IAP_popup_remove_ads_show");
}

void Control_no_ads::onDestroy() {
  if (Instant != this) return;
  Instant = nullptr;
  if (auto* automation = gr::automation::Context::of(engine())) automation->registry().remove("Control_no_ads");
}

void Control_no_ads::BuyRemoveAds() {
  logEvent(engine(), "IAP_popup_remove_ads_click");
  // Set before the press, so the mark is already there for whatever reads it during that call.
  common::inProcessBuyingPopupNoAds = true;
  if (ShopScript* shop = ShopScript::Instants)
    shop->NonConsumable_Btn_Pressed(kNoAdsIndex);
  else
    gr::log::error("shop", "Failed to buy 'com.gym.noads': no store object (ShopScript)");
}

void Control_no_ads::onCloseNoAds() {
  node().setActive(false);
  // The canvas, each bar and the character are checked separately, so the panel also closes in a
  // scene that lacks some of them.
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
