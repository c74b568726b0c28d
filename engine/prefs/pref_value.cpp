/*
 * Compares and prints stored preference values by the type the variant holds. Both functions test
 * the alternatives in turn and treat what is left as PrefDamage, so a new alternative needs a
 * branch in each.
 */
#include "engine/prefs/pref_value.h"

#include <bit>
#include <charconv>

namespace gr {
namespace {

constexpr std::size_t kShownTextLength = 40;

std::string formatDouble(double value) {
  char buf[32];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

}  // namespace

bool samePrefValue(const PrefValue& a, const PrefValue& b) {
  // Int 1 and float 1.0 differ here. Equal indices also guarantee that the std::get calls on b
  // cannot throw.
  if (a.index() != b.index()) return false;
  if (const auto* d = std::get_if<double>(&a)) {
    return std::bit_cast<std::uint64_t>(*d) == std::bit_cast<std::uint64_t>(std::get<double>(b));
  }
  if (const auto* i = std::get_if<std::int64_t>(&a)) return *i == std::get<std::int64_t>(b);
  if (const auto* s = std::get_if<std::string>(&a)) return *s == std::get<std::string>(b);
  return std::get<PrefDamage>(a).what == std::get<PrefDamage>(b).what;
}

std::string describePrefValue(const PrefValue& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value)) return "int " + std::to_string(*i);
  if (const auto* d = std::get_if<double>(&value)) return "float " + formatDouble(*d);
  if (const auto* s = std::get_if<std::string>(&value)) {
    if (s->size() <= kShownTextLength) return "text '" + *s + "'";
    // If the first dropped byte continues a character, the cut moves back to that character's
    // start: one filling bytes 39 to 41 is left out whole, keeping 39 bytes.
    std::size_t cut = kShownTextLength;  // never split a UTF-8 sequence
    while (cut > 0 && (static_cast<unsigned char>((*s)[cut]) & 0xC0) == 0x80) --cut;
    return "text '" + s->substr(0, cut) + "...' (" + std::to_string(s->size()) + " bytes)";
  }
  return std::get<PrefDamage>(value).what;
}

}  // namespace gr
