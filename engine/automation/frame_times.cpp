/*
 * Counts durations in bins whose upper edges each lie 0.5% above the last, then finds a percentile
 * by adding up counts from the shortest bin.
 */
#include "engine/automation/frame_times.h"

#include <algorithm>
#include <cmath>

namespace gr::automation {
namespace {

constexpr double kFloorMs = 1e-3;
const double kLogStep = std::log(1.005);

// A 16 ms frame gives 1940.9 and lands in bin 1940.
size_t binOf(double ms) { return static_cast<size_t>(std::log(ms / kFloorMs) / kLogStep); }
double upperEdge(size_t bin) { return kFloorMs * std::exp(static_cast<double>(bin + 1) * kLogStep); }

}  // namespace

void FrameTimes::add(double ms) {
  if (!(ms >= kFloorMs)) ms = kFloorMs;  // NaN too: a clock that went wrong is not a slow frame
  const size_t bin = binOf(ms);
  if (bin >= bins_.size()) bins_.resize(bin + 1, 0);
  ++bins_[bin];
  min_ = count_ == 0 ? ms : std::min(min_, ms);
  max_ = count_ == 0 ? ms : std::max(max_, ms);
  ++count_;
}

double FrameTimes::percentile(double share) const {
  if (count_ == 0) return 0.0;
  // For 5 frames and share 0.5 the rank is 3, the third shortest; share 0 uses rank 1.
  const auto rank = static_cast<std::uint64_t>(std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(count_)));
  std::uint64_t seen = 0;
  for (size_t bin = 0; bin < bins_.size(); ++bin) {
    seen += bins_[bin];
    if (seen >= std::max<std::uint64_t>(rank, 1)) return std::clamp(upperEdge(bin), min_, max_);
  }
  return max_;
}

}  // namespace gr::automation
