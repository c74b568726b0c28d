/*
 * Applies one JSON command to the local store in three steps: parse() turns the fields into a
 * StoreCommand, the handler checks them against the store's present state, and only then are the
 * changes made. The reply is filled from the state after those changes. An error at either of the
 * first two steps returns its text with store and reply untouched.
 */
#include "platform/purchases/purchases_automation.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/purchases/local_store.h"
#include "platform/services.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

struct StoreCommand {
  // The outer optional tells whether the field was given, the inner one what to force: "none" is a
  // given field holding an empty value, which clears the forced outcome.
  std::optional<std::optional<PurchaseOutcome>> next;
  std::optional<std::string> complete;  // "" = the oldest
  std::optional<bool> answerBuy;
  std::optional<int> failStarts;
  bool failRestore = false;
};

std::string parse(const Json& cmd, StoreCommand& c) {
  if (auto it = cmd.find("next"); it != cmd.end()) {
    // A value that is not a string becomes empty text, matches no outcome and ends in the error
    // below.
    const std::string text = it->is_string() ? it->get<std::string>() : "";
    if (text == "none")
      c.next = std::optional<PurchaseOutcome>{};
    else if (auto o = purchaseOutcomeFromString(text))
      c.next = o;
    else
      return "\"next\" must be success, cancel, fail, pending, duplicate or none, got " + it->dump();
  }
  if (auto it = cmd.find("complete"); it != cmd.end()) {
    // false and "" are refused, since empty text is how "the oldest" is passed on.
    if (it->is_boolean() && it->get<bool>())
      c.complete = "";
    else if (it->is_string() && !it->get<std::string>().empty())
      c.complete = it->get<std::string>();
    else
      return "\"complete\" must be true or a transaction id, got " + it->dump();
  }
  if (auto it = cmd.find("answer"); it != cmd.end()) {
    if (*it == "buy")
      c.answerBuy = true;
    else if (*it == "cancel")
      c.answerBuy = false;
    else
      return "\"answer\" must be buy or cancel, got " + it->dump();
  }
  if (auto it = cmd.find("fail_starts"); it != cmd.end()) {
    // The type is tested first because get<int>() throws on a value such as a string.
    if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 100)
      return "\"fail_starts\" must be a whole number from 0 to 100, got " + it->dump();
    c.failStarts = it->get<int>();
  }
  if (auto it = cmd.find("restore"); it != cmd.end()) {
    if (*it != "fail") return "\"restore\" must be fail, got " + it->dump();
    c.failRestore = true;
  }
  return {};
}

Json ledgerOf(const LocalStore& store) {
  Json list = Json::array();
  for (const LedgerEntry& e : store.ledger())
    list.push_back(
        {{"id", e.transactionId}, {"product", e.productId}, {"pending", e.pending}, {"acknowledged", e.acknowledged}});
  return list;
}

}  // namespace

std::string handleStoreCommand(gr::Engine& engine, const Json& cmd, Json& answer) {
  // Null both when there is no purchase service and when it is of another type.
  LocalStore* store = dynamic_cast<LocalStore*>(services(engine).purchases());
  if (!store) return "this run has no local store";
  StoreCommand c;
  if (std::string e = parse(cmd, c); !e.empty()) return e;
  // Checked before anything changes, so a refused command changes nothing.
  if (c.answerBuy && !store->dialog()) return "no store dialog is on screen";
  if (c.complete) {
    bool found = false;
    // The same test as in completePending(), so the call further down finds its entry.
    for (const LedgerEntry& e : store->ledger())
      found = found || (e.pending && (c.complete->empty() || e.transactionId == *c.complete));
    if (!found) return c.complete->empty() ? "no pending transaction" : "no pending transaction '" + *c.complete + "'";
  }
  if (c.next) store->forceNext(*c.next);
  // Sets the number of failures; it does not add to those left over.
  if (c.failStarts) store->failInits = *c.failStarts;
  if (c.failRestore) store->failRestore = true;
  if (c.answerBuy) store->answerDialog(*c.answerBuy);
  if (c.complete) store->completePending(*c.complete);
  // After "answer":"buy" the reply already shows waiting as false and lists the new transaction,
  // because the ledger is written at once and only the buyer's callback comes later.
  answer["next"] = store->forcedNext() ? toString(*store->forcedNext()) : "none";
  answer["waiting"] = store->waiting();
  answer["dialog"] = store->dialog() != nullptr;
  answer["products"] = store->catalogue().size();
  answer["transactions"] = ledgerOf(*store);
  return {};
}

}  // namespace platform
