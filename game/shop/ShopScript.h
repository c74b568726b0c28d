#pragma once
// ShopScript: the game's side of the in-app store (platform::PurchaseService): starts it, buys
// by index, grants what each product gives and restores. On the persistent "Services" prefab;
// published in Instants (a second copy destroys itself).
// Index: ShopScript.cpp (start, buying, results, automation), ShopScript_grants.cpp (the
// product table, grants, ad removal, hat step, restore).
//
// - Start (InitializePurchasing): one start at a time; a failed start is logged ("Init iap
//   false ...") and retried after 2, 4, 8 ... 64 s. consumableProducts holds the catalogue once
//   it started.
// - The three press operations set common::isShowingAds and buy index 1..10 (catalogue order);
//   every answer clears isShowingAds again, and so does a press that buys nothing (an index out
//   of range, a purchase already in progress).
// - One transaction id grants once: the grant and the id (key kGrantedPrefix + id) are stored in
//   one prefs batch, and only then is the purchase acknowledged to the store. A report of an id
//   already stored grants nothing and is acknowledged again; an id that is not a store id (see
//   validTransactionId) is refused unacknowledged. A store that reports again what it was never
//   told is granted (a kill between report and grant) gets it granted once at the next start.
// - Cancelled and Failed grant nothing, send the product's fail event and "IAP_Failed" and show
//   no toast; Pending grants nothing until the store reports it paid, and says so in a toast.
// - Success (and Duplicate) toast "Buy product completed: <name>. Thanks a lot!" for 3 s (the
//   store's debug switch logs instead), send "IAP_Complete", then grant by product (the table in
//   ShopScript_grants.cpp).
// - Restore: "Restore Purchase Failed!", "Successful Restore Purchase!" (a non-consumable owned:
//   ads removed) or kNothingToRestore, each a 3 s toast.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"
#include "platform/purchases/purchase_service.h"

namespace gr::automation {
class Registry;
}
namespace platform {
class PurchaseService;
}

class ShopScript : public gr::Behaviour {
 public:
  static inline ShopScript* Instants = nullptr;
  static constexpr int kProducts = 10;  // the indices the buttons pass: 1..10
  static constexpr float kToastSeconds = 3.0f;
  static constexpr float kMaxRetrySeconds = 64.0f;
  static inline const std::string kGrantedPrefix = "PelmaquorinIAP_Granted_";
  static constexpr const char* kNothingToRestore = "Nothing to restore: no purchase of yours was found.";

  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define SHOPSCRIPT_FIELDS(X)                                                          \
  X(bool, initializationInProgress, false)                                            \
  X(bool, initSuccessIAP, false)                                                      \
  X(bool, purchaseInProgress, false)                                                  \
  X(int, initFailures, 0)         /* failed starts in a row (the retry's back-off) */ \
  X(int, grantsDone, 0)           /* transactions granted this run */                 \
  X(std::string, lastOutcome, "") /* of the last answer: "success", "cancel", ... */  \
  X(std::string, lastToast, "")   /* the last toast's text */
  SHOPSCRIPT_FIELDS(GR_DECLARE_FIELD)

  std::vector<platform::StoreProduct> consumableProducts;  // the catalogue, once started

  void InitializePurchasing();
  void Consumable_Btn_Pressed(int index);
  void NonConsumable_Btn_Pressed(int index);
  void Subscription_Btn_Pressed(int index);
  void MakeBuyProduct(int index);
  void ProductBought(const platform::StorePurchase& purchase);
  void onTouchRestorePurchase();
  // Ads removed for good: stored, and every ad the player did not choose switched off at once.
  void purchaseNoAds();
  // One hat at a count of 0 or 1 gains one (stored); nothing when every hat is at 2 or more.
  void purchaseRandomSkin();

  const platform::StoreProduct* productById(const std::string& id) const;
  static bool validTransactionId(const std::string& id);  // 1..128 of [A-Za-z0-9._:-]
  static bool granted(const std::string& transactionId);  // stored as granted
  // Seconds before the start after `failures` failed ones: 2^min(6, failures).
  static float retryDelay(int failures);

  void awake() override;
  void start() override;
  void onDestroy() override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  platform::PurchaseService* store() const;
  void onInitialized(bool ok, const std::vector<platform::StoreProduct>& catalogue, const std::string& error);
  void onStoreReport(const platform::StorePurchase& purchase);
  void deliver(const platform::StorePurchase& purchase);
  void grant(const platform::StorePurchase& purchase);
  void failed(const platform::StorePurchase& purchase);
  void applyNoAds();
  int pickHatStep(std::vector<std::string>& hats);
  void sendEvent(const std::string& name);
  void failEvent(const std::string& productId);
  void sendIapEvent(const char* name, const std::string& productId, const platform::StoreProduct& product);
  void toast(const std::string& text);
  void onRestored(bool ok, const std::vector<platform::StoreProduct>& owned, const std::string& error);
  template <class F>
  auto guarded(F fn);

  std::set<std::string> grantedThisRun_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Answers come later: a store callback that outlives this object does nothing.
template <class F>
auto ShopScript::guarded(F fn) {
  return [alive = std::weak_ptr<bool>(alive_), fn = std::move(fn)](auto&&... args) {
    if (alive.lock()) fn(std::forward<decltype(args)>(args)...);
  };
}
