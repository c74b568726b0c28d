/*
 * Turns presses on the purchases page into store requests and writes the store's prices back onto
 * its buttons. One table ties a button name to its store index, product id, click event and kind
 * of press: awake wires the buttons from it, buy looks the pressed name up in it, refresh matches
 * the store's products against it and automation takes its operations from it. The page keeps no
 * purchase state of its own: buy hands over to ShopScript, and the remove-ads card follows a
 * stored pref read anew at each refresh.
 */
#include "game/shop/Control_iap.h"

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/gym/Sound_Manager.h"
#include "game/services/FireBaseManager.h"
#include "game/shop/Control_shop.h"
#include "game/shop/ShopScript.h"
#include "game/state/common.h"
#include "platform/services.h"

using Ultility::common;

namespace {

enum class Press { Consumable, NonConsumable, Subscription };

struct Product {
  const char* button;
  int index;
  const char* id;
  const char* click;
  Press press;
  const char* labelPrefix;
};

// The index is what ShopScript's press methods receive, not the position in this array: "BuyVip1"
// stands at position 0 and passes 1. The button text must equal the node's name, since awake and
// refresh find the node by it. Index 8 is repeated as kNoAdsIndex in Control_no_ads.cpp, so the
// two must change together.
constexpr Product kProducts[] = {
    {"BuyVip1", 1, "com.gym.combo1", "IAP_combo1_click", Press::Consumable, ""},
    {"BuyVip2", 2, "com.gym.combo2", "IAP_combo2_click", Press::Consumable, ""},
    {"BuyTicket10", 3, "com.gym.ticket10", "IAP_ticket10_click", Press::Consumable, ""},
    {"BuyTicket35", 4, "com.gym.ticket35", "IAP_ticket35_click", Press::Consumable, ""},
    {"BuyTicket60", 5, "com.gym.ticket60", "IAP_ticket60_click", Press::Consumable, ""},
    {"BuyTicket90", 6, "com.gym.ticket90", "IAP_ticket90_click", Press::Consumable, ""},
    {"BuyTicket260", 7, "com.gym.ticket260", "IAP_ticket260_click", Press::Consumable, ""},
    {"BuyRemoveAds", 8, "com.gym.noads", "IAP_remove_ads_click", Press::NonConsumable, ""},
    {"BuySubWeek", 9, "com.gym.vip.weekly", "IAP_VIP_weekly_purchase_click", Press::Subscription, "Weekly: "},
    {"BuySubMonth", 10, "com.gym.vip.monthly", "IAP_VIP_monthly_click", Press::Subscription, "Monthly: "},
};

const Product* productOf(const std::string& button) {
  for (const Product& p : kProducts)
    if (button == p.button) return &p;
  return nullptr;
}

// Any non-empty text under the key counts as removed. Without a prefs object the answer is false,
// so the offer stays visible.
bool adsRemoved() {
  gr::Prefs* prefs = common::prefs();
  return prefs && !prefs->getString(common::DataKey_RemoveAds, "").empty();
}

}  // namespace

void Control_iap::awake() {
  Instant = this;
  noads = node().findDeep("noads");
  for (const Product& p : kProducts)
    if (gr::Node* n = node().findDeep(p.button))
      if (auto* b = n->getComponent<gr::Button>())
        b->onClick.addListener([this, name = std::string(p.button)] { buy(name); });
  // Restore and close belong to other objects, which are looked up at press time, so it does not
  // matter whether they exist yet when this page awakes.
  if (gr::Node* n = node().findDeep("onTouchRestorePurchase"))
    if (auto* b = n->getComponent<gr::Button>())
      b->onClick.addListener([] {
        if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
        if (ShopScript::Instants)
          ShopScript::Instants->onTouchRestorePurchase();
        else
          gr::log::error("shop", "Failed to restore purchases: no store object (ShopScript)");
      });
  if (gr::Node* n = node().findDeep("btn_CloseIap"))
    if (auto* b = n->getComponent<gr::Button>())
      b->onClick.addListener([] {
        if (Control_shop::Instant) Control_shop::Instant->onTouchClose();
      });
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void Control_iap::onEnable() { refresh(); }

void Control_iap::onDestroy() {
  // An instance that has been replaced must not clear the newer one's pointer or take away its
  // automation entry.
  if (Instant != this) return;
  Instant = nullptr;
  if (auto* automation = gr::automation::Context::of(engine())) automation->registry().remove("Control_iap");
}

void Control_iap::refresh() {
  // Set before the store check, because the card depends on the pref alone and must be right even
  // while there is no store object.
  if (noads) noads->setActive(!adsRemoved());
  const ShopScript* shop = ShopScript::Instants;
  if (!shop) return;
  // Products are matched by id, so their order in the list does not matter, and subscriptions are
  // looked for here too. A weekly product with price text "$4.99" and currency "USD" becomes
  // "Weekly: $4.99 USD".
  for (const platform::StoreProduct& sp : shop->consumableProducts)
    for (const Product& p : kProducts) {
      if (sp.id != p.id) continue;
      if (gr::Node* n = node().findDeep(p.button))
        if (gr::Node* label = n->findDeep("Price"))
          if (auto* t = label->getComponent<gr::Text>()) t->setText(p.labelPrefix + sp.priceText + " " + sp.currency);
    }
}

std::string Control_iap::priceLabel(const std::string& button) const {
  gr::Node* n = node().findDeep(button);
  gr::Node* label = n ? n->findDeep("Price") : nullptr;
  auto* t = label ? label->getComponent<gr::Text>() : nullptr;
  return t ? t->text : "";
}

void Control_iap::buy(const std::string& button) {
  const Product* p = productOf(button);
  // An unknown name stops here, before any sound, event or flag change.
  if (!p) return;
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
  if (Vondra::FireBaseManager* fb = Vondra::FireBaseManager::registered())
    fb->LogFirebaseEvent(p->click);
  else
    platform::services(engine()).send(p->click);
  // Control_no_ads sets this flag to true before it buys, so it is cleared ahead of the press;
  // otherwise a purchase begun on this page could still carry the popup's mark.
  common::inProcessBuyingPopupNoAds = false;
  ShopScript* shop = ShopScript::Instants;
  if (!shop) {
    gr::log::error("shop", std::string("Failed to buy '") + p->id + "': no store object (ShopScript)");
    return;
  }
  switch (p->press) {
    case Press::Consumable: shop->Consumable_Btn_Pressed(p->index); break;
    case Press::NonConsumable: shop->NonConsumable_Btn_Pressed(p->index); break;
    case Press::Subscription: shop->Subscription_Btn_Pressed(p->index); break;
  }
}

void Control_iap::BuySubWeek() { buy("BuySubWeek"); }
void Control_iap::BuySubMonth() { buy("BuySubMonth"); }
void Control_iap::BuyVip1() { buy("BuyVip1"); }
void Control_iap::BuyVip2() { buy("BuyVip2"); }
void Control_iap::BuyTicket10() { buy("BuyTicket10"); }
void Control_iap::BuyTicket35() { buy("BuyTicket35"); }
void Control_iap::BuyTicket60() { buy("BuyTicket60"); }
void Control_iap::BuyTicket90() { buy("BuyTicket90"); }
void Control_iap::BuyTicket260() { buy("BuyTicket260"); }
void Control_iap::BuyRemoveAds() { buy("BuyRemoveAds"); }

void Control_iap::registerAutomation(gr::automation::Registry& registry) {
  using C = Control_iap;
  auto c = registry.controller("Control_iap", &C::Instant);
  // The operation names are the button names, and each goes through buy, so an automated purchase
  // sends the same event and clears the same flag as a tap.
  for (const Product& p : kProducts) c.method(p.button, [name = std::string(p.button)](C& iap) { iap.buy(name); });
  c.method("refresh", &C::refresh);
  c.field("noadsShown", [](C& iap) { return iap.noads && iap.noads->activeSelf(); });
}
