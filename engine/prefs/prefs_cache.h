#pragma once
// The in-memory table every Prefs backend reads from, with the typed-read rules in one place.
// - Reads are strict about types: an int read of a text is a damaged value. The one
//   conversion is an int read as float (a harmless widening).
// - A damaged read returns the caller's default and logs the key once (category "prefs");
//   the key is logged again only after its value changes.
// - set() reports whether anything changed, so backends skip writing unchanged values.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/prefs/pref_value.h"

namespace gr {

class PrefsCache {
 public:
  int getInt(std::string_view key, int fallback) const;
  float getFloat(std::string_view key, float fallback) const;
  std::string getString(std::string_view key, std::string_view fallback) const;
  bool has(std::string_view key) const;
  const PrefValue* find(std::string_view key) const;

  // Returns the stored value, or nullptr when the key already held exactly this value or the
  // value cannot be stored (a NaN float: SQLite would turn it into a null). Logs the latter.
  const PrefValue* set(std::string_view key, PrefValue value);
  bool erase(std::string_view key);       // false: there was no such key
  bool clear();                           // false: it was already empty
  std::vector<std::string> keys() const;  // sorted
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    PrefValue value;
    mutable bool reported = false;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };

  void reportDamage(std::string_view key, const Entry& entry, std::string_view asType, std::string_view problem,
                    const std::string& fallbackText) const;

  std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> entries_;
};

}  // namespace gr
