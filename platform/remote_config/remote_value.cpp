/*
 * Reads the stored text as a number or boolean at the moment of asking, so one value can be asked
 * for in several forms. Surrounding blanks are ignored, and the rest must match in full. A reading
 * that fails logs the key and text and returns an empty optional, which the assigning readers turn
 * into false with the target untouched.
 */
#include "platform/remote_config/remote_value.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/log.h"

namespace platform {
namespace {

// The result points into the caller's text and must not outlive it. The unsigned char casts matter
// because isspace is undefined for negative values, which bytes of UTF-8 text can be.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::optional<double> parseDouble(std::string_view s) {
  s = trimmed(s);
  if (s.empty()) return std::nullopt;
  // from_chars accepts a leading minus but no plus, so the plus is taken off first.
  if (s.front() == '+') s.remove_prefix(1);
  double v = 0.0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The number must use up the whole text: "12abc" stops at the a and is refused. from_chars also
  // accepts "inf" and "nan", hence the finite check.
  if (ec != std::errc{} || ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

void failed(const std::string& key, const std::string& text, const char* wanted) {
  gr::log::warning(
      "remote", "Failed to read remote value '" + key + "': '" + text + "' is not " + wanted + "; the default stays");
}

}  // namespace

std::optional<std::int64_t> RemoteValue::longValue() const {
  // Integers are tried first because a double holds whole numbers exactly only up to 2^53; longer
  // ones would lose digits.
  const std::string_view s = trimmed(text_);
  std::int64_t whole = 0;
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), whole);
  if (!s.empty() && ec == std::errc{} && ptr == s.data() + s.size()) return whole;
  // "30.0" is a whole number written by a tool that only knows doubles.
  if (const auto d = parseDouble(s); d && std::trunc(*d) == *d && std::fabs(*d) < 9.0e18) {
    // The bound of 9.0e18 lies under the int64 maximum of about 9.22e18, so this cast cannot
    // overflow. "1e3" arrives here and gives 1000, and "+30" gives 30.
    return static_cast<std::int64_t>(*d);
  }
  failed(key_, text_, "a whole number");
  return std::nullopt;
}

std::optional<double> RemoteValue::doubleValue() const {
  if (auto d = parseDouble(text_)) return d;
  failed(key_, text_, "a number");
  return std::nullopt;
}

std::optional<bool> RemoteValue::booleanValue() const {
  const std::string s = lower(trimmed(text_));
  for (const char* yes : {"true", "1", "yes", "on", "t", "y"})
    if (s == yes) return true;
  for (const char* no : {"false", "0", "no", "off", "f", "n"})
    if (s == no) return false;
  failed(key_, text_, "a boolean");
  return std::nullopt;
}

bool RemoteValue::readBool(bool& target) const {
  const std::optional<bool> v = booleanValue();
  if (v) target = *v;
  return v.has_value();
}

void RemoteValue::logOutOfRange() const { failed(key_, text_, "within the range of its setting"); }

void RemoteValue::logOutside(std::int64_t min, std::int64_t max) const {
  gr::log::warning("remote", "Failed to read remote value '" + key_ + "': '" + text_ + "' is outside " +
                                 std::to_string(min) + ".." + std::to_string(max) + "; the default stays");
}

}  // namespace platform
