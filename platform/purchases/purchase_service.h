#pragma once
// PurchaseService: the in-app store as the game talks to it. A real store port implements this
// header; the game does not change (LocalStore is the desktop and test stand-in).
//
//   store.initialize(onReady, onUpdate);   // catalogue in onReady; purchases reported later in onUpdate
//   store.buy(index, onBought);            // index into the catalogue, 0-based, catalogue order
//   store.acknowledge(purchase.transactionId);  // after the grant is stored, never before
//
// - Every answer comes later, on the main thread, never inside the call.
// - A purchase is reported until it is acknowledged: one left unacknowledged (the game was
//   killed before it stored the grant) is reported again through `updates` after the next
//   initialize. A transaction id is unique across runs and stores; the game must grant each id
//   once, whatever the store reports.
// - Success carries the transaction; Cancelled and Failed carry none (nothing was bought);
//   Pending carries the transaction that completes later through `updates` (as Success);
//   Duplicate is a report of a transaction already reported before (same id).
// - buy before initialize has succeeded answers Failed.
// - The run's service is in its engine's record (platform::services(engine).purchases()).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ProductKind { Consumable = 0, NonConsumable = 1, Subscription = 2 };
const char* toString(ProductKind kind);  // "consumable", "non_consumable", "subscription"
std::optional<ProductKind> productKindFromString(std::string_view text);

enum class PurchaseOutcome { Success, Cancelled, Failed, Pending, Duplicate };
const char* toString(PurchaseOutcome outcome);  // "success", "cancel", "fail", "pending", "duplicate"
std::optional<PurchaseOutcome> purchaseOutcomeFromString(std::string_view text);

// A catalogue entry as the store reports it.
struct StoreProduct {
  std::string name;  // catalogue name ("Combo1")
  ProductKind kind = ProductKind::Consumable;
  std::string id;                // store identifier ("com.gym.combo1")
  int value = 0;                 // what the listing says it gives (tickets), for logs
  std::string priceText;         // localised, as the store shows it ("$0.99", "0,99 €"): the one to show
  int price = 0;                 // whole currency units, truncated: never show it (0.99 is 0)
  std::int64_t priceMicros = 0;  // millionths of the currency unit
  std::string currency;          // ISO code ("USD")
  std::string receipt;           // of the transaction reported with it (empty in the catalogue)
  std::string title;             // localised
  std::string description;       // localised
};

struct StorePurchase {
  PurchaseOutcome outcome = PurchaseOutcome::Failed;
  StoreProduct product;       // id empty when the store could not name one (an index out of range)
  std::string transactionId;  // Success, Pending, Duplicate
  std::string message;        // why, for Cancelled and Failed
  bool redelivered = false;   // reported again after a start, not answered to a buy of this run
};

class PurchaseService {
 public:
  using InitCallback =
      std::function<void(bool ok, const std::vector<StoreProduct>& catalogue, const std::string& error)>;
  using PurchaseCallback = std::function<void(const StorePurchase&)>;
  using RestoreCallback =
      std::function<void(bool ok, const std::vector<StoreProduct>& owned, const std::string& error)>;

  virtual ~PurchaseService();

  // `updates` hears every purchase not answered to a buy: re-deliveries after a start, pending
  // purchases that completed, duplicate reports. It stays set until the next initialize.
  virtual void initialize(InitCallback done, PurchaseCallback updates) = 0;
  virtual bool initialized() const = 0;
  virtual void buy(int index, PurchaseCallback done) = 0;
  // The game has stored what the transaction grants: the store stops reporting it. An unknown
  // or already acknowledged id is ignored.
  virtual void acknowledge(const std::string& transactionId) = 0;
  // The non-consumables this player owns (empty when none: still ok).
  virtual void restore(RestoreCallback done) = 0;
  // True while the store's own sheet is on screen: the back key is the sheet's then, not the
  // game's.
  virtual bool sheetShowing() const { return false; }
  // The store's debug switch: purchases are logged in detail instead of thanked on screen.
  virtual bool debug() const { return false; }
};

}  // namespace platform
