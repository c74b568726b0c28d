#pragma once
// LocalStore: the in-app store of desktops and tests. It sells the listing of
// content/store/catalogue.json, keeps its transactions in a ledger file of the data folder
// (StoreLedger) and asks the player to confirm each purchase in a dialog drawn in the window.
//
//   auto& store = platform::services(engine).setPurchases(std::make_unique<platform::LocalStore>(engine, settings));
//   store.forceNext(platform::PurchaseOutcome::Pending);   // or the automation `store` command
//
// - initialize reads the listing; a listing that cannot be read fails the start (the reason is
//   the error), and so do the next `failInits` starts (tests of the game's retry).
// - A buy shows the confirmation dialog (interactive runs) or answers at once with success
//   (headless). A forced outcome answers the next buy instead of the dialog, then clears:
//     success    bought; the transaction is new and unacknowledged;
//     cancel     nothing bought; fail: nothing bought, with a reason;
//     pending    the transaction waits for its payment: completePending() later reports it
//                through `updates` as Success (a restart meanwhile keeps it waiting);
//     duplicate  bought, and the same transaction is reported a second time through `updates`
//                (Duplicate), as a store that retries its report does.
// - One buy at a time: a buy while another waits for its answer answers Failed.
// - Transaction ids are "LOCAL." + a random part + a count: unique across runs and ledgers.
// - acknowledge marks the transaction done (a consumable is used up, a non-consumable stays
//   owned). After initialize, every bought transaction not yet acknowledged is reported again
//   through `updates` (redelivered), in purchase order.
// - restore answers the non-consumables bought and paid (each product once); failRestore makes
//   the next one fail.
// - The dialog is a persistent canvas "StoreDialog" (sort order 1100, above the ads) with the
//   buttons "StoreBuy" and "StoreCancel" (stable names for automation clicks); Escape cancels it,
//   and so does its removal by anything else. Destroying the store drops every pending answer.
// - Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/purchases/purchase_service.h"
#include "platform/purchases/store_catalogue.h"
#include "platform/purchases/store_ledger.h"

namespace gr {
class Engine;
class Node;
}  // namespace gr

namespace platform {

class StoreDialog;

struct LocalStoreSettings {
  static constexpr const char* kCataloguePath = "store/catalogue.json";  // under the content folder
  static constexpr const char* kLedgerName = "store-ledger.json";        // in the data folder

  std::string catalogueFile;  // empty: <content>/store/catalogue.json
  std::string ledgerFile;     // empty: memory only
  std::string storefront;     // currency code of the prices; empty: the listing's
  std::string language;       // of titles; empty: the listing's
  bool interactive = false;   // a buy waits for the player's answer in the dialog
  bool debug = false;         // the store's debug switch (PurchaseService::debug)
};

class LocalStore final : public PurchaseService {
 public:
  static constexpr int kSortOrder = 1100;
  static constexpr const char* kDialogName = "StoreDialog";
  static constexpr const char* kBuyButton = "StoreBuy";
  static constexpr const char* kCancelButton = "StoreCancel";

  LocalStore(gr::Engine& engine, LocalStoreSettings settings);
  ~LocalStore() override;
  LocalStore(const LocalStore&) = delete;
  LocalStore& operator=(const LocalStore&) = delete;

  void initialize(InitCallback done, PurchaseCallback updates) override;
  bool initialized() const override { return initialized_; }
  void buy(int index, PurchaseCallback done) override;
  void acknowledge(const std::string& transactionId) override;
  void restore(RestoreCallback done) override;
  bool debug() const override { return settings_.debug; }

  // -- knobs (tests and the automation `store` command)
  void forceNext(std::optional<PurchaseOutcome> outcome) { forced_ = outcome; }
  std::optional<PurchaseOutcome> forcedNext() const { return forced_; }
  int failInits = 0;         // the next starts that fail
  bool failRestore = false;  // the next restore fails
  // Reports a pending transaction as paid (the oldest when `transactionId` is empty). False
  // when there is no such pending transaction.
  bool completePending(const std::string& transactionId = "");

  // -- what the store holds
  const std::vector<StoreProduct>& catalogue() const { return catalogue_.products; }
  const std::vector<LedgerEntry>& ledger() const { return ledger_.entries(); }
  const LocalStoreSettings& settings() const { return settings_; }
  int buys() const { return buys_; }
  bool waiting() const { return static_cast<bool>(waiting_); }  // a buy waits for its answer
  gr::Node* dialog() const;
  bool sheetShowing() const override { return dialog_ != nullptr; }
  // The dialog's answer, as its buttons give it; false when no dialog is up.
  bool answerDialog(bool buy);

  // Called by the dialog when its node goes.
  void dialogGone(StoreDialog* dialog);

 private:
  struct Waiting {
    int index = 0;
    PurchaseCallback done;
  };

  void answer(int index, PurchaseOutcome outcome, PurchaseCallback done);
  StorePurchase bought(int index, bool pending);
  StoreProduct productFor(const std::string& productId) const;
  void post(PurchaseCallback callback, StorePurchase purchase);
  bool showDialog(int index);
  void dropDialog();
  std::string newTransactionId();

  gr::Engine& engine_;
  LocalStoreSettings settings_;
  StoreCatalogue catalogue_;
  StoreLedger ledger_;
  bool initialized_ = false;
  PurchaseCallback updates_;
  std::optional<PurchaseOutcome> forced_;
  std::unique_ptr<Waiting> waiting_;
  StoreDialog* dialog_ = nullptr;
  std::shared_ptr<bool> alive_;
  std::string idPrefix_;
  int buys_ = 0;
  int count_ = 0;
};

}  // namespace platform
