#pragma once
// Values to be set together: Prefs::apply() stores all of them or none of them.
// - Plain data: building a batch touches no store.
// - A key set twice in one batch keeps the later value (one entry per key, first-set order).
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/pref_value.h"

namespace gr {

class PrefsBatch {
 public:
  struct Entry {
    std::string key;
    PrefValue value;
  };

  PrefsBatch& setInt(std::string_view key, int value) { return put(key, std::int64_t{value}); }
  PrefsBatch& setFloat(std::string_view key, float value) { return put(key, double{value}); }
  PrefsBatch& setString(std::string_view key, std::string_view value) { return put(key, std::string(value)); }

  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  // "'a', 'b'", for log lines.
  std::string keyList() const;

 private:
  PrefsBatch& put(std::string_view key, PrefValue value);

  std::vector<Entry> entries_;
};

}  // namespace gr
