// ShopScript: what each product grants, ad removal, the random hat step, restore.
#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "game/gym/CanvasManager.h"
#include "game/services/AdManager.h"
#include "game/services/Advertisements.h"
#include "game/services/AdvertisementsBanners.h"
#include "game/shop/Control_iap.h"
#include "game/shop/Control_no_ads.h"
#include "game/shop/Control_shop.h"
#include "game/shop/ShopScript.h"
#include "game/state/common.h"
#include "game/state/counters.h"
#include "platform/services.h"

using Ultility::common;

namespace {

constexpr const char* kLog = "shop";
constexpr const char* kNoAdsId = "com.gym.noads";

// What a store identifier grants. Subscriptions also mark the gift day, whatever their id.
struct Grant {
  // Compared exactly with the store's product id by grantFor.
  const char* id;
  // Event names; the remove-ads row needs the "IAP_" start that popupVariant cuts off.
  const char* complete;
  const char* fail;
  // 0 means the product gives no tickets and the stored count is not written.
  int tickets;
  bool removeAds;
  bool hatStep;
};

// The remove-ads row's events have popup variants (inProcessBuyingPopupNoAds).
constexpr Grant kGrants[] = {
    {"com.gym.combo1", "IAP_combo1_purchase_complete", "IAP_combo1_purchase_fail", 20, true, false},
    {"com.gym.combo2", "IAP_combo2_purchase_complete", "IAP_combo2_purchase_fail", 40, true, true},
    {"com.gym.ticket10", "IAP_ticket10_purchase_complete", "IAP_ticket10_purchase_fail", 10, false, false},
    {"com.gym.ticket20", "IAP_ticket20_purchase_complete", "IAP_ticket20_purchase_fail", 20, false, false},
    {"com.gym.ticket35", "IAP_ticket35_purchase_complete", "IAP_ticket35_purchase_fail", 35, false, false},
    {"com.gym.ticket60", "IAP_ticket60_purchase_complete", "IAP_ticket60_purchase_fail", 60, false, false},
    {"com.gym.ticket90", "IAP_ticket90_purchase_complete", "IAP_ticket90_purchase_fail", 90, false, false},
    {"com.gym.ticket260", "IAP_ticket260_purchase_complete", "IAP_ticket260_purchase_fail", 260, false, false},
    {kNoAdsId, "IAP_remove_ads_purchase_complete", "IAP_remove_ads_purchase_fail", 0, true, false},
    {"com.gym.vip.weekly", "IAP_VIP_weekly_purchase_purchase_complete", "IAP_VIP_weekly_purchase_purchase_fail", 3,
     true, true},
    {"com.gym.vip.monthly", "IAP_VIP_monthly_purchase_complete", "IAP_VIP_monthly_purchase_fail", 3, true, true},
};

// Linear search of the table. The result points into static data and stays valid; it is nullptr
// for an id without a row, so callers test it.
const Grant* grantFor(const std::string& id) {
  for (const Grant& g : kGrants)
    if (id == g.id) return &g;
  return nullptr;
}

// Skips the first four characters, so the event must begin with "IAP_":
// "IAP_remove_ads_purchase_fail" becomes "IAP_popup_remove_ads_purchase_fail".
std::string popupVariant(const char* event) {
  // "IAP_remove_ads_..." -> "IAP_popup_remove_ads_..."
  return std::string("IAP_popup_") + (event + 4);
}

}  // namespace

// The id is appended to kGrantedPrefix to form a key, hence the narrow character set. Explicit
// ranges keep the result independent of the locale. 128 characters pass; 129 and the empty id do
// not.
bool ShopScript::validTransactionId(const std::string& id) {
  if (id.empty() || id.size() > 128) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '_' ||
           c == ':' || c == '-';
  });
}

// Only the presence of the key counts, not its value. Without prefs the answer is false, and
// deliver then relies on grantedThisRun_.
bool ShopScript::granted(const std::string& transactionId) {
  gr::Prefs* prefs = common::prefs();
  return prefs && validTransactionId(transactionId) && prefs->hasKey(kGrantedPrefix + transactionId);
}

void ShopScript::failEvent(const std::string& productId) {
  const Grant* g = grantFor(productId);
  if (!g) return;
  // The && binds tighter than the ?:, so the popup name needs both the remove-ads product and a
  // purchase begun from the popup.
  sendEvent(productId == kNoAdsId && common::inProcessBuyingPopupNoAds ? popupVariant(g->fail) : g->fail);
}

// ---------------------------------------------------------------- the grant

// The hat picked for one step (its entry already raised in `hats`), or -1 when every hat is at
// a count of 2 or more.
int ShopScript::pickHatStep(std::vector<std::string>& hats) {
  // Holds positions in hats, not hat numbers, so the random number picks a position and that
  // position picks the entry. With open = {1, 4}, drawing slot 1 raises hats[4].
  const std::vector<size_t> open = Ultility::hatsOpenForAStep(hats);
  if (open.empty()) return -1;
  const size_t pick = open[static_cast<size_t>(engine().random().range(0, static_cast<int>(open.size())))];
  int hat = 0, count = 0;
  Ultility::parseHatEntry(hats[pick], hat, count);
  // Changes only the caller's list; saving and publishing it is up to the caller. A hat at count 1
  // goes to 2 here and is no longer open for the next step.
  hats[pick] = Ultility::hatEntry(hat, count + 1);
  return hat;
}

// Everything the transaction gives and its id go to the store in one batch: a kill leaves
// either all of it with the id (never granted again) or none of it (granted at the next report).
void ShopScript::grant(const platform::StorePurchase& purchase) {
  const platform::StoreProduct& p = purchase.product;
  const Grant* g = grantFor(p.id);
  gr::PrefsBatch batch;
  // Tickets and hats are worked on as copies; the shared values change only after the batch has
  // been handed over for saving.
  int tickets = common::num_ticket;
  std::vector<std::string> hats = common::list_my_hat;
  int hat = -1;
  if (g && g->tickets > 0) {
    // The sum is made in long long, since int could overflow: 2147483640 + 40 = 2147483680, above
    // the int maximum of 2147483647.
    tickets = Ultility::clampToInt(static_cast<long long>(tickets) + g->tickets);
    batch.setInt(common::Save_Ticket, tickets);
  }
  // The assignment inside the condition is intended: the pick runs only for rows with hatStep, and
  // hat stays -1, with the list unwritten, when no hat is open.
  if (g && g->hatStep && (hat = pickHatStep(hats)) >= 0)
    batch.setString(common::Save_Lis_My_Hat, common::joinList(hats));
  // Any non-empty text counts as removed, which is how NoAdsButton reads this key.
  if (g && g->removeAds) batch.setString(common::DataKey_RemoveAds, "1");
  CanvasManager* canvas = CanvasManager::Instants;
  // Decided by the product's kind, not by its table row. When the world time is unknown only the
  // day is left out; the rest of the grant goes ahead.
  if (p.kind == platform::ProductKind::Subscription) {
    if (canvas && canvas->worldTimeKnown())
      batch.setInt(common::SaveDayReceiveSub, canvas->save_day_get);
    else
      gr::log::warning(kLog, "The subscription's day is not stored: no world time yet");
  }
  // Put in the same batch as the goods, so that granted() can find this transaction in later runs.
  batch.setInt(kGrantedPrefix + purchase.transactionId, 1);
  common::saveTogether(batch);

  // Published before the calls below, so the shop and the other listeners they reach find the new
  // values.
  common::num_ticket = tickets;
  common::list_my_hat = hats;
  // The key is already in the batch, so applyNoAds is called directly instead of purchaseNoAds,
  // which would write it a second time.
  if (g && g->removeAds) applyNoAds();
  if (hat >= 0 && Control_shop::Instant) Control_shop::Instant->updateItemShop();
  if (g) sendEvent(p.id == kNoAdsId && common::inProcessBuyingPopupNoAds ? popupVariant(g->complete) : g->complete);
  // For combo2 with hat 4 picked, the line ends in ": 40 tickets, a step of hat 4"; a part that
  // was not granted is left out.
  gr::log::info(kLog, "Granted '" + p.id + "' (transaction '" + purchase.transactionId + "')" +
                          (g && g->tickets ? ": " + std::to_string(g->tickets) + " tickets" : "") +
                          (hat >= 0 ? ", a step of hat " + std::to_string(hat) : ""));
}

// A hat step outside a store transaction, saved by itself. grant() does not use it, because its
// step has to share a batch with the transaction id.
void ShopScript::purchaseRandomSkin() {
  std::vector<std::string> hats = common::list_my_hat;
  // Nothing has been changed or stored at this point, as the pick worked on a copy.
  if (pickHatStep(hats) < 0) return;
  common::list_my_hat = hats;
  if (gr::Prefs* prefs = common::prefs()) prefs->setString(common::Save_Lis_My_Hat, common::joinList(hats));
  if (Control_shop::Instant) Control_shop::Instant->updateItemShop();
}

// ---------------------------------------------------------------- ad removal

void ShopScript::purchaseNoAds() {
  // applyNoAds only switches live objects, so without this write the ads would be back in the next
  // run.
  if (gr::Prefs* prefs = common::prefs()) prefs->setString(common::DataKey_RemoveAds, "1");
  applyNoAds();
}

// Every ad the player did not ask for goes at once; rewarded videos stay.
void ShopScript::applyNoAds() {
  // Each object touched here may be absent in the current scene, so each is tested on its own. The
  // policy flags go up before the banners are destroyed, so code that reads them meanwhile already
  // sees ads as off.
  if (Advertisements* policy = Advertisements::Instance())
    policy->is_offBanner = policy->is_offInter = policy->is_offMrec = true;
  if (Vondra::AdManager* manager = Vondra::AdManager::registered()) manager->applyAdRemoval();
  if (AdvertisementsBanners* banners = AdvertisementsBanners::Instance()) {
    banners->DestroyBannerAd();
    banners->DestroyBannerAdaptive();
    banners->DestroyMrec();
  }
  if (Control_iap::Instant) Control_iap::Instant->refresh();
  // Closed only while it is on screen, so a hidden offer does not run its closing steps.
  if (Control_no_ads* offer = Control_no_ads::Instant; offer && offer->node().activeInHierarchy())
    offer->onCloseNoAds();
  if (CanvasManager* canvas = CanvasManager::Instants)
    if (gr::Node* button = canvas->node().findDeep("onTouchNoads")) button->setActive(false);
}

// ---------------------------------------------------------------- restore

void ShopScript::onTouchRestorePurchase() {
  platform::PurchaseService* s = store();
  // No service gives the same toast as a failed restore, so the press always gets an answer.
  if (!s) {
    toast("Restore Purchase Failed!");
    return;
  }
  s->restore(guarded([this](bool ok, const std::vector<platform::StoreProduct>& owned, const std::string& error) {
    onRestored(ok, owned, error);
  }));
}

void ShopScript::onRestored(bool ok, const std::vector<platform::StoreProduct>& owned, const std::string& error) {
  if (!ok) {
    gr::log::warning(kLog, "Failed to restore purchases: " + error);
    toast("Restore Purchase Failed!");
    return;
  }
  // Only a non-consumable counts: a list holding just tickets or a subscription ends in
  // kNothingToRestore.
  const bool any = std::any_of(owned.begin(), owned.end(), [](const platform::StoreProduct& p) {
    return p.kind == platform::ProductKind::NonConsumable;
  });
  if (!any) {
    toast(kNothingToRestore);
    return;
  }
  // Restoring goes through purchaseNoAds and not grant(), so it adds no tickets, hat step or
  // transaction id, and repeating it cannot add goods twice.
  purchaseNoAds();
  toast("Successful Restore Purchase!");
}
