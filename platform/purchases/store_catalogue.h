#pragma once
// The local store's listing (content/store/catalogue.json): the products in catalogue order,
// with their localised titles and the price texts of each storefront.
//
//   {"storefront": "USD", "language": "ZH", "products": [
//     {"name": "Combo1", "id": "com.gym.combo1", "kind": "consumable", "value": 20,
//      "title": {"ZH": "...", "EN": "..."}, "description": {...},
//      "prices": {"USD": {"text": "$2.99", "micros": 2990000}, "EUR": {"text": "2,99 €", ...}}}]}
//
// - One bad product fails the whole listing, with the file and the field's path: a listing
//   that skipped it would shift every later index and sell the wrong product.
// - Titles and descriptions fall back to "EN", then to the catalogue name.
// - price is the whole units of micros (truncated); the text is what a player is shown.
#include <string>
#include <vector>

#include "platform/purchases/purchase_service.h"

namespace platform {

struct StoreCatalogue {
  std::string storefront = "USD";  // the currency code whose prices are used
  std::string language = "ZH";
  std::vector<StoreProduct> products;
};

// `storefront` / `language` empty: the file's. False with the reason in `error`.
bool loadStoreCatalogue(const std::string& file, const std::string& storefront, const std::string& language,
                        StoreCatalogue& out, std::string* error);
// The same from a text (tests).
bool parseStoreCatalogue(const std::string& text, const std::string& source, const std::string& storefront,
                         const std::string& language, StoreCatalogue& out, std::string* error);

}  // namespace platform
