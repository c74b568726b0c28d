/*
 * Answers typed reads from a hash table and decides whether a write changes anything. A read looks
 * up the key, checks which type is held and returns it, or goes through reportDamage() and returns
 * the caller's fallback. A missing key is normal and gives the fallback without a log line. A
 * pointer handed out points into the table, so it lasts until that key is erased or the table is
 * cleared.
 */
#include "engine/prefs/prefs_cache.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/log.h"

namespace gr {
namespace {

std::string mismatch(const PrefValue& value) { return "stored value is " + describePrefValue(value); }

std::string outOfRange(const PrefValue& value) {
  return "stored value " + describePrefValue(value) + " is out of range";
}

// to_chars gives the shortest text that reads back as the same float, so 0.1f becomes 0.1. It
// writes no terminator, hence the string ends at result.ptr.
std::string floatText(float value) {
  char buf[32];
  const auto result = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, result.ptr);
}

}  // namespace

const PrefValue* PrefsCache::find(std::string_view key) const {
  const auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second.value;
}

bool PrefsCache::has(std::string_view key) const { return entries_.find(key) != entries_.end(); }

int PrefsCache::getInt(std::string_view key, int fallback) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  const Entry& entry = it->second;
  if (const auto* i = std::get_if<std::int64_t>(&entry.value)) {
    // The table holds 64-bit integers, so 3000000000 is a valid entry but exceeds the 2147483647
    // of a 32-bit int. It is reported rather than cut down to a wrong number.
    if (*i >= std::numeric_limits<int>::min() && *i <= std::numeric_limits<int>::max()) return int(*i);
    reportDamage(key, entry, "int", outOfRange(entry.value), std::to_string(fallback));
    return fallback;
  }
  reportDamage(key, entry, "int", mismatch(entry.value), std::to_string(fallback));
  return fallback;
}

float PrefsCache::getFloat(std::string_view key, float fallback) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  const Entry& entry = it->second;
  if (const auto* i = std::get_if<std::int64_t>(&entry.value)) return static_cast<float>(*i);
  if (const auto* d = std::get_if<double>(&entry.value)) {
    // A finite double such as 1e39 lies beyond float, which ends near 3.4e38, and gives the
    // fallback. A stored infinity passes through as a float infinity.
    if (std::isfinite(*d) && std::fabs(*d) > double(std::numeric_limits<float>::max())) {
      reportDamage(key, entry, "float", outOfRange(entry.value), floatText(fallback));
      return fallback;
    }
    return static_cast<float>(*d);
  }
  reportDamage(key, entry, "float", mismatch(entry.value), floatText(fallback));
  return fallback;
}

std::string PrefsCache::getString(std::string_view key, std::string_view fallback) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return std::string(fallback);
  const Entry& entry = it->second;
  if (const auto* s = std::get_if<std::string>(&entry.value)) return *s;
  reportDamage(key, entry, "text", mismatch(entry.value), "'" + std::string(fallback) + "'");
  return std::string(fallback);
}

const PrefValue* PrefsCache::set(std::string_view key, PrefValue value) {
  if (const auto* d = std::get_if<double>(&value); d && std::isnan(*d)) {
    log::warning("prefs", "Failed to save '" + std::string(key) + "': NaN is not a storable float; keeping " +
                              (has(key) ? describePrefValue(*find(key)) : std::string("no value")));
    return nullptr;
  }
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    it = entries_.emplace(std::string(key), Entry{std::move(value)}).first;
  } else {
    if (samePrefValue(it->second.value, value)) return nullptr;
    // A fresh Entry clears the reported flag, so damage in the new value is logged again.
    it->second = Entry{std::move(value)};
  }
  return &it->second.value;
}

bool PrefsCache::erase(std::string_view key) {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

bool PrefsCache::clear() {
  if (entries_.empty()) return false;
  entries_.clear();
  return true;
}

std::vector<std::string> PrefsCache::keys() const {
  std::vector<std::string> result;
  result.reserve(entries_.size());
  for (const auto& [key, entry] : entries_) result.push_back(key);
  // Hash order is unspecified; sorting gives a repeatable order by byte value, with "Zoo" before
  // "apple".
  std::sort(result.begin(), result.end());
  return result;
}

void PrefsCache::reportDamage(std::string_view key, const Entry& entry, std::string_view asType,
                              std::string_view problem, const std::string& fallbackText) const {
  // The flag belongs to the entry and not to the type asked for: a text read as int and later as
  // float logs one line.
  if (entry.reported) return;
  entry.reported = true;
  log::warning("prefs", "Failed to read '" + std::string(key) + "' as " + std::string(asType) + ": " +
                            std::string(problem) + "; using default " + fallbackText);
}

}  // namespace gr
