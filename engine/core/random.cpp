/*
 * Derives a repeatable number stream from one seed: setSeed fills the state words through
 * splitmix, next() steps them, and both ranges fit one next() draw to their bounds.
 */
#include "engine/core/random.h"

namespace gr {
namespace {
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

void Random::setSeed(uint64_t seed) {
  // splitmix advances seed by reference, so the words differ and are never all zero, a state
  // next() could not leave.
  for (auto& s : s_) s = splitmix(seed);
}

uint64_t Random::next() {
  const uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

int Random::range(int a, int b) {
  if (b <= a) return a;
  // Subtracting in 64 bits keeps wide bounds from overflowing int. range(-2, 3) has span 5, so
  // remainders 0..4 land on -2..2.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  return static_cast<int>(a + static_cast<int64_t>(next() % span));
}

float Random::range(float a, float b) {
  // 24 random bits over [0, 1] inclusive of both ends.
  const float u = static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1);
  return a + (b - a) * u;
}

}  // namespace gr
