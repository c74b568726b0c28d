#pragma once
// FrameTimes: the median, 95th percentile and maximum of a run of frame durations, in bounded
// memory (a `frames` command may run billions of frames).
// - Durations go into logarithmic bins half a percent wide, so percentiles are within 0.5% of
//   the true value (nearest rank: the smallest duration at least that share of frames took at
//   most), never below the shortest frame nor above the longest; max is exact.
// - All three are 0 while nothing was added; durations under a microsecond count as one.
#include <cstdint>
#include <vector>

namespace gr::automation {

class FrameTimes {
 public:
  void add(double ms);
  std::int64_t count() const { return count_; }
  // `share` in (0, 1]: 0.5 is the median, 0.95 the 95th percentile.
  double percentile(double share) const;
  double max() const { return max_; }

 private:
  std::vector<std::uint64_t> bins_;
  std::int64_t count_ = 0;
  double min_ = 0.0, max_ = 0.0;
};

}  // namespace gr::automation
