/*
 * Scans a whole batch for NaN floats before passing it to the backend, so one bad entry stops all
 * of them; empty batches are dropped silently.
 */
#include "engine/prefs/prefs.h"

#include <cmath>

#include "engine/core/log.h"

namespace gr {

void Prefs::apply(const PrefsBatch& batch) {
  for (const PrefsBatch::Entry& entry : batch.entries()) {
    if (const auto* d = std::get_if<double>(&entry.value); d && std::isnan(*d)) {
      log::warning("prefs", "Failed to save " + batch.keyList() + ": NaN is not a storable float (for '" + entry.key +
                                "'); saving none of them");
      return;
    }
  }
  if (!batch.empty()) applyBatch(batch);
}

}  // namespace gr
