/*
 * Gives wall time, real or pinned, plus an offset, and separately a steady time counted from
 * construction.
 */
#include "engine/core/device_clock.h"

#include <cmath>

namespace gr {

DeviceClock::DeviceClock() : start_(std::chrono::steady_clock::now()) {}

double DeviceClock::unixSeconds() const {
  const double wall = pinned_.load()
                          ? pinnedWall_.load()
                          : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  return wall + offset_.load();
}

int64_t DeviceClock::unixTime() const { return static_cast<int64_t>(std::floor(unixSeconds())); }

double DeviceClock::monotonicSeconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void DeviceClock::pin(std::optional<double> wallSeconds) {
  // Stored before the flag, so a thread that sees pinned_ set never reads the initial 0 as the
  // time.
  if (wallSeconds) pinnedWall_.store(*wallSeconds);
  pinned_.store(wallSeconds.has_value());
}

}  // namespace gr
