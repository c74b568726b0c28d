#pragma once
#include <cstdint>

namespace gr {

// One engine-wide seedable generator (xoshiro256**), reproducible bit for bit on every
// platform, unlike the std distributions.
// - range(int a, int b): uniform over a..b-1 (a when b <= a)
// - range(float a, float b): uniform over [a, b]
class Random {
 public:
  explicit Random(uint64_t seed = 1) { setSeed(seed); }
  void setSeed(uint64_t seed);
  uint64_t next();
  int range(int a, int b);
  float range(float a, float b);
  float value() { return range(0.0f, 1.0f); }

 private:
  uint64_t s_[4]{};
};

}  // namespace gr
