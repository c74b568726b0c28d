// ShopScript: the store's start, buying and answers (grants: ShopScript_grants.cpp).
#include "game/shop/ShopScript.h"

#include <algorithm>
#include <cmath>

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "game/services/FireBaseManager.h"
#include "game/shop/Control_iap.h"
#include "game/shop/ToastMessage.h"
#include "game/state/common.h"
#include "platform/services.h"

using Ultility::common;

namespace {
constexpr const char* kLog = "shop";
}  // namespace

// ---------------------------------------------------------------- lifecycle

void ShopScript::awake() {
  if (Instants && Instants != this) {
    // Returning right after this keeps the duplicate from replacing Instants or registering for
    // automation.
    node().destroy();  // the persistent one is already there
    return;
  }
  Instants = this;
  // Only a root node marks itself persistent; under a parent the setting is left as it is.
  if (!node().parent()) node().setPersistent(true);
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void ShopScript::start() {
  // The check keeps a duplicate, which awake has already told to destroy itself, from starting the
  // store a second time.
  if (Instants == this) InitializePurchasing();
}

void ShopScript::onDestroy() {
  // A duplicate leaves here, so its end neither clears Instants nor unregisters the persistent
  // copy.
  if (Instants != this) return;
  // Dropping the only shared_ptr expires the weak_ptr inside each guarded callback, so a store
  // answer that arrives from now on is ignored.
  alive_.reset();
  Instants = nullptr;
  if (auto* automation = gr::automation::Context::of(engine())) automation->registry().remove("ShopScript");
}

// Looked up anew on each call and may be null; the callers test it before use.
platform::PurchaseService* ShopScript::store() const { return platform::services(engine()).purchases(); }

// ---------------------------------------------------------------- start

float ShopScript::retryDelay(int failures) {
  // The clamp treats 0 failures as 1 and stops the growth at 6: one failure gives 2 s, three give
  // 8 s, six or more give 64 s.
  return std::min(kMaxRetrySeconds, std::pow(2.0f, static_cast<float>(std::clamp(failures, 1, 6))));
}

void ShopScript::InitializePurchasing() {
  // A retry or an automation call may come while a start is running or after one succeeded; either
  // flag makes it a no-op.
  if (initSuccessIAP || initializationInProgress) return;
  platform::PurchaseService* s = store();
  // No retry is scheduled here; only a failed answer from an existing service leads to one.
  if (!s) {
    gr::log::warning(kLog, "The store does not start: this run has no purchase service");
    return;
  }
  // Raised before the call, so an answer given inside initialize still finds it set and
  // onInitialized can lower it.
  initializationInProgress = true;
  // The first callback answers this start; the second takes purchases reported outside a buy and
  // goes straight to onStoreReport, so it does not touch purchaseInProgress.
  s->initialize(guarded([this](bool ok, const std::vector<platform::StoreProduct>& catalogue,
                               const std::string& error) { onInitialized(ok, catalogue, error); }),
                guarded([this](const platform::StorePurchase& p) { onStoreReport(p); }));
}

void ShopScript::onInitialized(bool ok, const std::vector<platform::StoreProduct>& catalogue,
                               const std::string& error) {
  // Lowered on failure too, otherwise the retry below would be turned away by the guard in
  // InitializePurchasing.
  initializationInProgress = false;
  if (!ok) {
    // Retried with back-off: one failed start must not leave the store shut for the whole run.
    ++initFailures;
    // The counter has already been raised, so the first failure waits retryDelay(1) = 2 s.
    const float delay = retryDelay(initFailures);
    gr::log::error(kLog, "Init iap false PurchasingUnavailable message === " + error + "; retrying in " +
                             std::to_string(static_cast<int>(delay)) + " s");
    invoke(delay, [this] { InitializePurchasing(); });
    return;
  }
  initFailures = 0;
  // The catalogue and the success flag are in place before Control_iap refreshes, so whatever it
  // reads from here is current.
  consumableProducts = catalogue;
  initSuccessIAP = true;
  gr::log::info(kLog, "The store started with " + std::to_string(catalogue.size()) + " products");
  if (Control_iap::Instant) Control_iap::Instant->refresh();
}

// The result points into consumableProducts and goes stale when that vector is reassigned. It is
// nullptr for an unknown id and while the catalogue is empty.
const platform::StoreProduct* ShopScript::productById(const std::string& id) const {
  for (const platform::StoreProduct& p : consumableProducts)
    if (p.id == id) return &p;
  return nullptr;
}

// ---------------------------------------------------------------- buying

void ShopScript::Consumable_Btn_Pressed(int index) {
  // Set before MakeBuyProduct, because that call may clear the flag again on an early exit;
  // setting it afterwards would leave it stuck. The two presses below keep the same order.
  common::isShowingAds = true;
  MakeBuyProduct(index);
}

void ShopScript::NonConsumable_Btn_Pressed(int index) {
  common::isShowingAds = true;
  MakeBuyProduct(index);
}

void ShopScript::Subscription_Btn_Pressed(int index) {
  common::isShowingAds = true;
  MakeBuyProduct(index);
}

// Takes the 1-based index of the buttons and hands the store a 0-based one: button 3 buys store
// index 2, the product at consumableProducts[2]. The answer comes back through ProductBought.
void ShopScript::MakeBuyProduct(int index) {
  gr::log::info(kLog, "MakeBuyProduct = " + std::to_string(index));
  // A press that buys nothing must not leave the ads held off for the rest of the run.
  if (index < 1 || index > kProducts) {
    common::isShowingAds = false;
    return;
  }
  // One buy at a time. isShowingAds stays set on this path; the answer to the running buy clears
  // it in ProductBought.
  if (purchaseInProgress) {
    gr::log::info(kLog, "A purchase is already in progress: product " + std::to_string(index) + " waits for it");
    return;
  }
  platform::PurchaseService* s = store();
  // Without a service a Failed purchase is made up here, so the press takes the same path as a
  // real failure: the flags are cleared and the fail events sent.
  if (!s) {
    platform::StorePurchase none;
    none.outcome = platform::PurchaseOutcome::Failed;
    none.message = "this run has no purchase service";
    // The catalogue can be empty at this point, since a run without a service never fills it; the
    // product then keeps its default values.
    if (static_cast<size_t>(index) <= consumableProducts.size())
      none.product = consumableProducts[static_cast<size_t>(index - 1)];
    ProductBought(none);
    return;
  }
  // Raised before buy for the same reason as the start's flag: an answer from inside the call must
  // be able to lower it.
  purchaseInProgress = true;
  s->buy(index - 1, guarded([this](const platform::StorePurchase& p) { ProductBought(p); }));
}

// The answer to a buy, whatever its outcome: it lowers both flags first, so a new press is
// possible, and then shares the outcome handling with unasked reports.
void ShopScript::ProductBought(const platform::StorePurchase& purchase) {
  purchaseInProgress = false;
  common::isShowingAds = false;
  onStoreReport(purchase);
}

// A report outside a buy's own answer (a start's re-delivery, a pending purchase paid, a
// duplicate) leaves a buy in progress alone.
void ShopScript::onStoreReport(const platform::StorePurchase& purchase) {
  // Kept as text for automation, which reads it through SHOPSCRIPT_FIELDS.
  lastOutcome = platform::toString(purchase.outcome);
  switch (purchase.outcome) {
    case platform::PurchaseOutcome::Cancelled:
    case platform::PurchaseOutcome::Failed: failed(purchase); return;
    case platform::PurchaseOutcome::Pending:
      gr::log::info(kLog, "Purchase pending: '" + purchase.product.id + "', transaction '" + purchase.transactionId +
                              "': granted once it is paid");
      toast("Purchase pending: " + purchase.product.name + ". It arrives once the payment completes.");
      return;
    case platform::PurchaseOutcome::Success:
    // Duplicate is not dropped here: deliver decides by transaction id, so a duplicate whose grant
    // was never stored is still granted.
    case platform::PurchaseOutcome::Duplicate: deliver(purchase); return;
  }
}

void ShopScript::deliver(const platform::StorePurchase& purchase) {
  const std::string& id = purchase.transactionId;
  // Checked before anything else, because the id becomes part of a prefs key and of the log lines
  // below.
  if (!validTransactionId(id)) {
    // What the store sent is not written to the log as it came (no control characters).
    std::string shown;
    // At most 64 characters are shown, and each one outside 0x20..0x7e becomes '?': "ab", a line
    // feed and "1" print as "ab?1". Bytes above 0x7f fail the test whether char is signed or not.
    for (char c : id.substr(0, 64)) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
    gr::log::error(kLog, "Failed to grant '" + purchase.product.id + "': the transaction id '" + shown +
                             "' is not a store id; it stays unacknowledged");
    return;
  }
  platform::PurchaseService* s = store();
  // granted() reads prefs and so covers earlier runs; the set covers this run when there are no
  // prefs to ask.
  if (granted(id) || grantedThisRun_.count(id)) {
    gr::log::info(kLog, "Transaction '" + id + "' (" + purchase.product.id + ") was granted before: nothing more");
    // Acknowledged again because the run that granted it may have ended before its own
    // acknowledgement.
    if (s) s->acknowledge(id);
    return;
  }
  const platform::StoreProduct& p = purchase.product;
  if (s && s->debug())
    gr::log::info(kLog, "Buy product completed: " + p.title + " receive value: " + std::to_string(p.value));
  else
    toast("Buy product completed: " + p.name + ". Thanks a lot!");
  sendIapEvent("IAP_Complete", p.name, p);
  grant(purchase);             // stored together with the transaction id
  grantedThisRun_.insert(id);  // also without a store to keep it in
  ++grantsDone;
  // Last on purpose: if the run ends before this line, the store still holds the purchase as open
  // and can report it again, and the stored id then stops a second grant.
  if (s) s->acknowledge(id);
}

// Handles both Cancelled and Failed; the outcome text in the log line tells them apart.
void ShopScript::failed(const platform::StorePurchase& purchase) {
  platform::PurchaseService* s = store();
  if (s && s->debug()) gr::log::info(kLog, "Buy product failed: " + purchase.message);
  gr::log::info(kLog, "Purchase of '" + purchase.product.id + "' " + platform::toString(purchase.outcome) + ": " +
                          purchase.message);
  // The product's own event comes first and is skipped for ids outside the grant table; the
  // general "IAP_Failed" goes out either way.
  failEvent(purchase.product.id);
  sendIapEvent("IAP_Failed", purchase.product.id, purchase.product);
}

// ---------------------------------------------------------------- events and toasts

void ShopScript::sendEvent(const std::string& name) {
  if (name.empty()) return;
  // An event goes one way only: through the manager when one is registered, otherwise directly to
  // the platform services.
  if (Vondra::FireBaseManager* fb = Vondra::FireBaseManager::registered())
    fb->LogFirebaseEvent(name);
  else
    platform::services(engine()).send(name);
}

void ShopScript::sendIapEvent(const char* name, const std::string& productId, const platform::StoreProduct& product) {
  // Micros are millionths of the currency unit: 4990000 becomes 4.99.
  const double price = static_cast<double>(product.priceMicros) / 1e6;
  if (Vondra::FireBaseManager* fb = Vondra::FireBaseManager::registered()) {
    fb->LogFirebaseIAPSuccess(name, productId, price, product.currency);
    return;
  }
  platform::services(engine()).send(name,
                                    {{"Product_Id", productId}, {"Currency_Code", product.currency}, {"Price", price}});
}

void ShopScript::toast(const std::string& text) {
  lastToast = text;
  ToastMessage::show(engine(), text, kToastSeconds);
}

// ---------------------------------------------------------------- automation

void ShopScript::registerAutomation(gr::automation::Registry& registry) {
  using S = ShopScript;
  // Registers the address of Instants rather than an object, since the instance can change or be
  // null.
  auto c = registry.controller("ShopScript", &S::Instants);
  GR_REGISTER_FIELDS(c, SHOPSCRIPT_FIELDS);
  // Computed on each read, as the catalogue is a vector and not one of the plain listed fields.
  c.field("products", [](S& s) { return static_cast<int>(s.consumableProducts.size()); });
  c.method("InitializePurchasing", &S::InitializePurchasing);
  c.method("Consumable_Btn_Pressed", &S::Consumable_Btn_Pressed);
  c.method("NonConsumable_Btn_Pressed", &S::NonConsumable_Btn_Pressed);
  c.method("Subscription_Btn_Pressed", &S::Subscription_Btn_Pressed);
  c.method("MakeBuyProduct", &S::MakeBuyProduct);
  c.method("onTouchRestorePurchase", &S::onTouchRestorePurchase);
  c.method("purchaseNoAds", &S::purchaseNoAds);
  c.method("purchaseRandomSkin", &S::purchaseRandomSkin);
  // granted is static, so a lambda takes the instance argument and ignores it.
  c.method("granted", [](S&, std::string id) { return S::granted(id); });
}
