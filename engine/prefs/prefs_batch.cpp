/*
 * Keeps keys unique by linear search: putting an existing key replaces its value in place, so
 * keyList() names keys in first-insertion order.
 */
#include "engine/prefs/prefs_batch.h"

namespace gr {

PrefsBatch& PrefsBatch::put(std::string_view key, PrefValue value) {
  for (Entry& entry : entries_) {
    if (entry.key == key) {
      entry.value = std::move(value);
      return *this;
    }
  }
  entries_.push_back({std::string(key), std::move(value)});
  return *this;
}

std::string PrefsBatch::keyList() const {
  std::string list;
  for (const Entry& entry : entries_) list += (list.empty() ? "'" : ", '") + entry.key + "'";
  return list;
}

}  // namespace gr
