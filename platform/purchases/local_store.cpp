/*
 * Sells the listed products without a real payment, recording each sale in the ledger. buy() turns
 * away calls it cannot serve, then either goes straight to answer() or parks the callback in
 * waiting_ until answerDialog() or dialogGone() takes it out. answer() turns an outcome into
 * reports, and bought() is where a sale enters the ledger. Callbacks run later from the engine's
 * job queue and are skipped once alive_ has expired. initialize() has to succeed before buy() or
 * restore() can.
 */
#include "platform/purchases/local_store.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/node.h"
#include "platform/purchases/store_dialog.h"

namespace platform {
namespace {

constexpr const char* kLog = "store";

StorePurchase failure(PurchaseOutcome outcome, StoreProduct product, std::string message) {
  StorePurchase p;
  p.outcome = outcome;
  p.product = std::move(product);
  p.message = std::move(message);
  return p;
}

}  // namespace

// The ledger takes its path from settings_, because the parameter has already been moved from.
// That works only while settings_ is declared before ledger_ in the class.
LocalStore::LocalStore(gr::Engine& engine, LocalStoreSettings settings)
    : engine_(engine),
      settings_(std::move(settings)),
      ledger_(settings_.ledgerFile),
      alive_(std::make_shared<bool>(true)) {
  if (settings_.catalogueFile.empty())
    settings_.catalogueFile = engine_.contentPath(LocalStoreSettings::kCataloguePath);
  // The random part keeps ids unique across runs and across a ledger that was lost.
  std::random_device rd;
  // Two 32-bit draws print as 16 hex digits, so with the terminator 17 of the 20 bytes are used.
  char buf[20];
  std::snprintf(buf, sizeof buf, "%08x%08x", rd(), rd());
  idPrefix_ = std::string("LOCAL.") + buf + ".";
}

LocalStore::~LocalStore() {
  // Expiring alive_ turns jobs still in the queue into no-ops, and the parked buy is discarded
  // without an answer.
  alive_.reset();
  waiting_.reset();
  dropDialog();
}

// Hands the report to the job queue, so a caller is not re-entered from inside its own call. The
// job owns its callback and purchase and holds only a weak reference to alive_, since it may run
// after the store is gone. An empty callback is dropped here.
void LocalStore::post(PurchaseCallback callback, StorePurchase purchase) {
  if (!callback) return;
  std::weak_ptr<bool> alive = alive_;
  engine_.jobs().post([alive, callback = std::move(callback), purchase = std::move(purchase)] {
    if (alive.lock()) callback(purchase);
  });
}

// ---------------------------------------------------------------- start

void LocalStore::initialize(InitCallback done, PurchaseCallback updates) {
  // Replaced even when the start then fails.
  updates_ = std::move(updates);
  std::string error;
  bool ok = loadStoreCatalogue(settings_.catalogueFile, settings_.storefront, settings_.language, catalogue_, &error);
  // Only a start whose listing loaded uses up one simulated failure: with failInits at 2, an
  // unreadable file leaves it at 2.
  if (ok && failInits > 0) {
    --failInits;
    ok = false;
    error = "the store is unavailable (simulated)";
  }
  // A failed restart also clears this, so buy and restore are refused until a later start
  // succeeds, although catalogue_ may still hold a listing.
  initialized_ = ok;
  if (!ok) gr::log::error(kLog, "Failed to start the store: " + error);
  std::weak_ptr<bool> alive = alive_;
  std::vector<StoreProduct> products = ok ? catalogue_.products : std::vector<StoreProduct>{};
  engine_.jobs().post([alive, done = std::move(done), ok, products = std::move(products), error] {
    if (alive.lock() && done) done(ok, products, error);
  });
  if (!ok) return;
  // What was bought and never acknowledged is reported again, after the catalogue.
  for (const LedgerEntry& e : ledger_.entries()) {
    // A pending entry is not paid yet; completePending() reports it when it is.
    if (e.pending || e.acknowledged) continue;
    StorePurchase p;
    p.outcome = PurchaseOutcome::Success;
    p.product = productFor(e.productId);
    p.product.receipt = e.transactionId;
    p.transactionId = e.transactionId;
    p.redelivered = true;
    gr::log::info(kLog, "Reporting again unacknowledged transaction '" + e.transactionId + "' (" + e.productId + ")");
    post(updates_, std::move(p));
  }
}

// Looks the id up in the current listing. A ledger may name a product that is no longer listed; it
// then comes back with the id as its name and the default kind, Consumable, so restore() leaves it
// out.
StoreProduct LocalStore::productFor(const std::string& productId) const {
  for (const StoreProduct& p : catalogue_.products)
    if (p.id == productId) return p;
  StoreProduct unknown;
  unknown.id = productId;
  unknown.name = productId;
  return unknown;
}

// The count starts again with each store object, so the first id ends in "1"; idPrefix_ keeps ids
// of different runs apart.
std::string LocalStore::newTransactionId() { return idPrefix_ + std::to_string(++count_); }

// ---------------------------------------------------------------- buying

void LocalStore::buy(int index, PurchaseCallback done) {
  // Counts refused calls as well.
  ++buys_;
  const bool known = index >= 0 && index < static_cast<int>(catalogue_.products.size());
  // Stays empty for an index out of range, so the refusal carries no product id.
  StoreProduct product = known ? catalogue_.products[static_cast<size_t>(index)] : StoreProduct{};
  if (!initialized_)
    return post(std::move(done), failure(PurchaseOutcome::Failed, product, "the store is not started"));
  if (!known)
    return post(std::move(done), failure(PurchaseOutcome::Failed, product,
                                         "no product at index " + std::to_string(index) + " of " +
                                             std::to_string(catalogue_.products.size())));
  if (waiting_)
    return post(std::move(done), failure(PurchaseOutcome::Failed, product, "another purchase is in progress"));
  // Reached only by a buy that could go ahead: a refused one leaves the forced outcome in place
  // for the next.
  if (forced_) {
    const PurchaseOutcome outcome = *forced_;
    forced_.reset();
    return answer(index, outcome, std::move(done));
  }
  if (!settings_.interactive) return answer(index, PurchaseOutcome::Success, std::move(done));
  // The callback moves into waiting_ here, so when no dialog appears it has to be taken back out
  // to be answered. Emptying waiting_ also lets the next buy through.
  waiting_ = std::make_unique<Waiting>(Waiting{index, std::move(done)});
  if (!showDialog(index)) {
    std::unique_ptr<Waiting> w = std::move(waiting_);
    post(std::move(w->done), failure(PurchaseOutcome::Failed, product, "the store's dialog could not be shown"));
  }
}

// Records the sale and builds its report. The index is used unchecked, so it must be one that
// buy() has accepted. The entry starts unacknowledged, which is what makes initialize() report it
// again.
StorePurchase LocalStore::bought(int index, bool pending) {
  LedgerEntry entry;
  entry.transactionId = newTransactionId();
  entry.productId = catalogue_.products[static_cast<size_t>(index)].id;
  entry.pending = pending;
  entry.time = engine_.deviceClock().unixTime();
  ledger_.add(entry);
  ledger_.save();  // before the answer: a kill after it still finds the transaction
  StorePurchase p;
  p.outcome = pending ? PurchaseOutcome::Pending : PurchaseOutcome::Success;
  p.product = catalogue_.products[static_cast<size_t>(index)];
  p.product.receipt = entry.transactionId;
  p.transactionId = entry.transactionId;
  gr::log::info(kLog, std::string(pending ? "Pending" : "Bought") + " '" + entry.productId + "': transaction '" +
                          entry.transactionId + "'");
  return p;
}

// Common end of forced, headless and dialog buys. Cancelled and Failed leave the ledger alone; the
// other outcomes add one entry through bought(), before the callback is queued.
void LocalStore::answer(int index, PurchaseOutcome outcome, PurchaseCallback done) {
  const StoreProduct& product = catalogue_.products[static_cast<size_t>(index)];
  switch (outcome) {
    case PurchaseOutcome::Cancelled: return post(std::move(done), failure(outcome, product, "the player cancelled"));
    case PurchaseOutcome::Failed:
      return post(std::move(done), failure(outcome, product, "the payment was declined (simulated)"));
    case PurchaseOutcome::Pending:
    case PurchaseOutcome::Success: return post(std::move(done), bought(index, outcome == PurchaseOutcome::Pending));
    // One ledger entry, two reports with the same transaction id: Success to the buyer's callback,
    // then Duplicate to updates_. The copy is taken before first is moved away.
    case PurchaseOutcome::Duplicate: {
      StorePurchase first = bought(index, false);
      StorePurchase again = first;
      again.outcome = PurchaseOutcome::Duplicate;
      post(std::move(done), std::move(first));
      post(updates_, std::move(again));
      return;
    }
  }
}

bool LocalStore::completePending(const std::string& transactionId) {
  LedgerEntry* entry = nullptr;
  // Takes the first match in ledger order. entries() gives read-only access, so the entry is
  // fetched again through find() to be changed.
  for (const LedgerEntry& e : ledger_.entries())
    if (e.pending && (transactionId.empty() || e.transactionId == transactionId)) {
      entry = ledger_.find(e.transactionId);
      break;
    }
  if (!entry) return false;
  // The entry remains unacknowledged, so a restart before acknowledge() reports the payment again.
  entry->pending = false;
  ledger_.save();
  StorePurchase p;
  p.outcome = PurchaseOutcome::Success;
  p.product = productFor(entry->productId);
  p.product.receipt = entry->transactionId;
  p.transactionId = entry->transactionId;
  gr::log::info(kLog, "Pending transaction '" + entry->transactionId + "' is paid");
  post(updates_, std::move(p));
  return true;
}

void LocalStore::acknowledge(const std::string& transactionId) {
  LedgerEntry* e = ledger_.find(transactionId);
  // A pending transaction cannot be acknowledged early; otherwise initialize() would skip it once
  // it was paid.
  if (!e || e->acknowledged || e->pending) return;
  e->acknowledged = true;
  // The kind comes from the listing loaded now, as bought() stores only the product id.
  e->consumed = productFor(e->productId).kind == ProductKind::Consumable;
  ledger_.save();
}

void LocalStore::restore(RestoreCallback done) {
  std::vector<StoreProduct> owned;
  bool ok = initialized_ && !failRestore;
  const std::string error = !initialized_ ? "the store is not started"
                            : failRestore ? "the store did not answer (simulated)"
                                          : "";
  // Cleared by this call even when the store is not started and the simulated failure was not the
  // reason.
  failRestore = false;
  if (ok)
    for (const LedgerEntry& e : ledger_.entries()) {
      // Paid is enough to count as owned; acknowledgement is not looked at.
      if (e.pending) continue;
      StoreProduct p = productFor(e.productId);
      if (p.kind != ProductKind::NonConsumable) continue;
      // With two transactions for one product, the earlier one in the ledger supplies the receipt.
      if (std::any_of(owned.begin(), owned.end(), [&](const StoreProduct& o) { return o.id == p.id; })) continue;
      p.receipt = e.transactionId;
      owned.push_back(std::move(p));
    }
  std::weak_ptr<bool> alive = alive_;
  engine_.jobs().post([alive, done = std::move(done), ok, owned = std::move(owned), error] {
    if (alive.lock() && done) done(ok, owned, error);
  });
}

// ---------------------------------------------------------------- the dialog

bool LocalStore::showDialog(int index) {
  dropDialog();
  dialog_ = StoreDialog::show(engine_, this, catalogue_.products[static_cast<size_t>(index)]);
  return dialog_ != nullptr;
}

gr::Node* LocalStore::dialog() const { return dialog_ ? &dialog_->node() : nullptr; }

void LocalStore::dropDialog() {
  if (!dialog_) return;
  StoreDialog* d = dialog_;
  // Cleared before the node is destroyed, so a dialogGone() call caused by the destruction no
  // longer matches and does not cancel the parked buy.
  dialog_ = nullptr;
  d->release();
  d->node().destroy();
}

bool LocalStore::answerDialog(bool buy) {
  if (!dialog_ || !waiting_) return false;
  dropDialog();
  // Taken out of waiting_ before answering, so the store is free for another buy by the time the
  // callback runs.
  std::unique_ptr<Waiting> w = std::move(waiting_);
  answer(w->index, buy ? PurchaseOutcome::Success : PurchaseOutcome::Cancelled, std::move(w->done));
  return true;
}

void LocalStore::dialogGone(StoreDialog* dialog) {
  // Ignores a dialog the store has already let go of; only the current one may cancel the buy.
  if (dialog != dialog_) return;
  dialog_ = nullptr;
  if (!waiting_) return;
  gr::log::warning(kLog, "The store's dialog was removed unanswered: the purchase is cancelled");
  std::unique_ptr<Waiting> w = std::move(waiting_);
  answer(w->index, PurchaseOutcome::Cancelled, std::move(w->done));
}

}  // namespace platform
