// The compact money texts of every coin, strength, health and damage label.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "game/state/common.h"

namespace Ultility {
namespace {

// The shortest text that reads back as the same float, with an upper-case exponent.
std::string defaultText(float value) {
  if (!std::isfinite(value)) return "0";
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  std::string text(buf, ec == std::errc{} ? end : buf);
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

// Two decimals, rounded half away from zero on the float's exact value. A float has 24
// mantissa bits, so value * 100 and the + 0.5 are exact in long double.
struct TwoDecimals {
  std::string integer;
  std::string decimals;
  long double rounded;
};

TwoDecimals twoDecimals(float value) {
  if (!std::isfinite(value)) value = 0.0f;  // a broken sum shows 0, never "nan"
  const long double cents = std::floor(std::fabs(static_cast<long double>(value) * 100.0L) + 0.5L);
  const long double whole = std::floor(cents / 100.0L);
  const auto frac = static_cast<unsigned>(cents - whole * 100.0L);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%.0Lf", value < 0 && cents > 0 ? "-" : "", whole);
  TwoDecimals out;
  out.integer = buf;
  out.decimals = std::string(1, static_cast<char>('0' + frac / 10)) + static_cast<char>('0' + frac % 10);
  out.rounded = cents / 100.0L;
  return out;
}

// The integer part (what FormatMoney gives for it), ",", the two decimals, the suffix.
std::string withComma(float scaled, const char* suffix) {
  const TwoDecimals t = twoDecimals(scaled);
  return t.integer + "," + t.decimals + suffix;
}

}  // namespace

std::string common::FormatMoney(float value) {
  const std::string text = defaultText(value);
  return text.substr(0, text.find('.'));
}

std::string common::FormatMoneyK(float value) {
  if (value < 1000.0f || !std::isfinite(value)) return defaultText(value);
  // A value whose two-decimal rounding reaches 1000.00 of its unit (999995 and up, just below a
  // bound) is shown in the next unit: "1,00M" reads better than "1000,00K". There is nothing
  // above B, so "1000,00B" stays.
  if (value < 1000000.0f) {
    if (twoDecimals(value / 1000.0f).rounded < 1000.0L) return withComma(value / 1000.0f, "K");
    return withComma(value / 1000000.0f, "M");
  }
  if (value < 1000000000.0f) {
    if (twoDecimals(value / 1000000.0f).rounded < 1000.0L) return withComma(value / 1000000.0f, "M");
  }
  return withComma(value / 1000000000.0f, "B");
}

std::string common::FormatMoneyKVN(float value) {
  if (value < 1000.0f || !std::isfinite(value)) return defaultText(value);
  // Here the carry stays: 99999 shows "100,00K", as the daily-task list always has.
  if (value < 100000.0f) return withComma(value / 1000.0f, "K");
  if (value < 1000000.0f) return FormatMoney(value / 1000.0f) + "K";
  if (value < 1000000000.0f) return FormatMoney(value / 1000000.0f) + "M";
  return FormatMoney(value / 1000000000.0f) + "B";
}

}  // namespace Ultility
