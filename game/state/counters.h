#pragma once
// Counters that never wrap. The store keeps 32-bit ints, so a counter that is saved (coins,
// health, strength, levels, seconds) is held at the int's limits instead of being widened:
// every save ever written loads unchanged, and a balance that would pass 2^31 stays at
// 2,147,483,647 instead of turning negative.
#include <cmath>
#include <limits>

namespace Ultility {

inline constexpr int kIntMax = std::numeric_limits<int>::max();
inline constexpr int kIntMin = std::numeric_limits<int>::min();

// v held to the int's range.
constexpr int clampToInt(long long v) { return v > kIntMax ? kIntMax : v < kIntMin ? kIntMin : static_cast<int>(v); }

// a + b held to the int's range (b may be any long long).
constexpr int addClamped(int a, long long b) {
  constexpr long long kReach = 1LL << 40;  // far past the int range: the sum clamps the same
  const long long step = b > kReach ? kReach : b < -kReach ? -kReach : b;
  return clampToInt(static_cast<long long>(a) + step);
}

// a × b held to the int's range.
constexpr int mulClamped(int a, int b) { return clampToInt(static_cast<long long>(a) * b); }

// The whole part of v held to the int's range; NaN reads as 0.
inline int truncToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= static_cast<double>(kIntMax)) return kIntMax;
  if (v <= static_cast<double>(kIntMin)) return kIntMin;
  return static_cast<int>(std::trunc(v));
}

}  // namespace Ultility
