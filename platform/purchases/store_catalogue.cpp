/*
 * Turns listing text into a StoreCatalogue. The storefront and language are settled first, because
 * reading each product depends on them. Problems are collected while the products are read, and
 * one check at the end accepts or refuses the listing as a whole.
 */
#include "platform/purchases/store_catalogue.h"

#include <fstream>
#include <sstream>

#include "engine/core/content_fields.h"

namespace platform {
namespace {

// Tries the wanted language, then "EN", then the fallback. An empty or non-string text counts as
// absent: with "ZH" set to "" and "EN" set to "Combo", the result is "Combo".
std::string localised(gr::ContentFields& product, const char* key, const std::string& language,
                      const std::string& fallback) {
  const nlohmann::json* texts = product.object(key);
  if (!texts) return fallback;
  for (const std::string& lang : {language, std::string("EN")}) {
    auto it = texts->find(lang);
    if (it != texts->end() && it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
  }
  return fallback;
}

// Problems are noted on p and reading goes on; the caller finds them through in.ok().
void readProduct(gr::ContentFields& p, const StoreCatalogue& catalogue, StoreProduct& out) {
  for (const char* key : {"name", "id", "kind"})
    if (!p.has(key)) p.problem(key, "missing");
  p.read("name", out.name);
  p.read("id", out.id);
  std::string kind;
  if (p.read("kind", kind)) {
    if (auto k = productKindFromString(kind))
      out.kind = *k;
    else
      p.problem("kind", "'" + kind + "' is not consumable, non_consumable or subscription");
  }
  p.read("value", out.value);
  // Needs the name read above, as it stands in for a missing title.
  out.title = localised(p, "title", catalogue.language, out.name);
  out.description = localised(p, "description", catalogue.language, "");
  out.currency = catalogue.storefront;
  const nlohmann::json* prices = p.object("prices");
  if (!prices) {
    p.problem("prices", "missing");
    return;
  }
  gr::ContentFields all = p.child("prices");
  // Only the chosen storefront has to have a price; gaps in the others are not looked at.
  if (!all.object(catalogue.storefront)) {
    all.problem(catalogue.storefront, "no price for this storefront");
    return;
  }
  gr::ContentFields price = all.child(catalogue.storefront);
  // Starts negative so that a field that cannot be read fails the range check and skips the
  // conversion.
  double micros = -1.0;
  if (!price.read("text", out.priceText) || out.priceText.empty()) price.problem("text", "missing or empty");
  // The ceiling of 1e15 micros is 1e9 whole units, which still fits a 32-bit int.
  if (!price.read("micros", micros) || micros < 0.0 || micros > 1e15) price.problem("micros", "missing or negative");
  if (micros >= 0.0) {
    out.priceMicros = static_cast<std::int64_t>(micros);
    // Integer division drops the fraction: 2990000 micros gives 2.
    out.price = static_cast<int>(out.priceMicros / 1000000);
  }
}

}  // namespace

bool parseStoreCatalogue(const std::string& text, const std::string& source, const std::string& storefront,
                         const std::string& language, StoreCatalogue& out, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "Failed to read store catalogue '" + source + "': " + why;
    return false;
  };
  // With exceptions turned off, malformed text comes back as a discarded value, tested next.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  StoreCatalogue catalogue;
  gr::ContentFields in(doc);
  in.read("storefront", catalogue.storefront);
  in.read("language", catalogue.language);
  // The caller's choice wins over the file's, and the file's over the defaults in StoreCatalogue.
  if (!storefront.empty()) catalogue.storefront = storefront;
  if (!language.empty()) catalogue.language = language;
  const nlohmann::json* list = in.array("products");
  // A list that is absent or of the wrong type may have left a problem of its own, which explains
  // more than "no products".
  if (!list || list->empty()) return fail(in.ok() ? "no products" : in.problems().front().text());
  const gr::ContentFields products = in.child("products");
  for (size_t i = 0; i < list->size(); ++i) {
    gr::ContentFields p = products.item((*list)[i], i);
    if (!(*list)[i].is_object()) {
      p.problem("", "expected object");
      continue;
    }
    StoreProduct product;
    readProduct(p, catalogue, product);
    // Compares with the products read so far, so the later of two equal ids is the one reported.
    for (const StoreProduct& seen : catalogue.products)
      if (!product.id.empty() && seen.id == product.id) p.problem("id", "'" + product.id + "' is listed twice");
    catalogue.products.push_back(std::move(product));
  }
  // Only the first problem reaches the caller.
  if (!in.ok()) return fail(in.problems().front().text());
  // The only write to out, so a failed reload leaves the caller's previous listing as it was.
  out = std::move(catalogue);
  return true;
}

bool loadStoreCatalogue(const std::string& file, const std::string& storefront, const std::string& language,
                        StoreCatalogue& out, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "Failed to read store catalogue '" + file + "': cannot open it";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return parseStoreCatalogue(text.str(), file, storefront, language, out, error);
}

}  // namespace platform
