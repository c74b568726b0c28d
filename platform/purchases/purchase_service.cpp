/*
 * Converts product kinds and purchase outcomes to and from their text names. Each enum has one
 * table that both directions search, so a name that is written can also be read back.
 */
#include "platform/purchases/purchase_service.h"

namespace platform {
namespace {

struct KindName {
  ProductKind kind;
  const char* name;
};
// A new kind needs a row here, or it prints as "consumable" and its name cannot be parsed.
constexpr KindName kKinds[] = {{ProductKind::Consumable, "consumable"},
                               {ProductKind::NonConsumable, "non_consumable"},
                               {ProductKind::Subscription, "subscription"}};

struct OutcomeName {
  PurchaseOutcome outcome;
  const char* name;
};
constexpr OutcomeName kOutcomes[] = {{PurchaseOutcome::Success, "success"},
                                     {PurchaseOutcome::Cancelled, "cancel"},
                                     {PurchaseOutcome::Failed, "fail"},
                                     {PurchaseOutcome::Pending, "pending"},
                                     {PurchaseOutcome::Duplicate, "duplicate"}};

}  // namespace

PurchaseService::~PurchaseService() = default;

const char* toString(ProductKind kind) {
  for (const KindName& k : kKinds)
    if (k.kind == kind) return k.name;
  // Reached only by a value without a row in the table.
  return "consumable";
}

// The match is exact and case-sensitive: "Consumable" gives nullopt, and the caller decides how to
// report it.
std::optional<ProductKind> productKindFromString(std::string_view text) {
  for (const KindName& k : kKinds)
    if (text == k.name) return k.kind;
  return std::nullopt;
}

const char* toString(PurchaseOutcome outcome) {
  for (const OutcomeName& o : kOutcomes)
    if (o.outcome == outcome) return o.name;
  // An outcome without a row reads as a failure, not as a sale.
  return "fail";
}

std::optional<PurchaseOutcome> purchaseOutcomeFromString(std::string_view text) {
  for (const OutcomeName& o : kOutcomes)
    if (text == o.name) return o.outcome;
  return std::nullopt;
}

}  // namespace platform
