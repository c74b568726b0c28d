/*
 * Counts each request, zero or negative durations included, keeps the latest and logs it.
 */
#include "engine/input/null_vibration.h"

#include <string>

#include "engine/core/log.h"

namespace gr {

void NullVibration::vibrate(int milliseconds) {
  ++count_;
  lastMs_ = milliseconds;
  log::debug("input", "vibrate " + std::to_string(milliseconds) + " ms");
}

}  // namespace gr
