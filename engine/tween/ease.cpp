/*
 * Computes eased progress from linear progress. The public entry pins both ends and passes what
 * lies between to one switch over the curve formulas, where the longer families have their own
 * helpers. NaN parameters are replaced by the family's default in the switch, so the helpers see
 * real numbers unless a caller gives others. Flash curves call back into the public entry for
 * their underlying ramp.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace gr {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kFlashes = 3.0f;

// NaN compares unequal even to itself, so it takes isnan to detect the default.
float pick(float value, float fallback) { return std::isnan(value) ? fallback : value; }

// Four parabolas of equal steepness. As n is d squared, the first reaches exactly 1 at t = 1/d;
// the later ones dip to 0.75, 0.9375 and 0.984375 and return to 1 at their borders, so the pieces
// join without a jump.
float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Shift of the sine so an elastic curve starts at its rest value for the given amplitude.
float elasticShift(float& amplitude, float period) {
  // asin(1 / amplitude) has no real value below 1, so the amplitude is raised to 1 through the
  // reference and the caller's formula uses the raised value. The shift is then a quarter period,
  // just what asin(1) would give.
  if (amplitude < 1.0f) {
    amplitude = 1.0f;
    return period / 4.0f;
  }
  return period / (2.0f * kPi) * std::asin(1.0f / amplitude);
}

// The shift must be computed before `a` is used, because elasticShift may change it. At t = 1 the
// sine term equals 1/a, so the curve ends at 1 for any amplitude.
float inElastic(float t, float a, float p) {
  const float s = elasticShift(a, p);
  t -= 1.0f;
  return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / p));
}

float outElastic(float t, float a, float p) {
  const float s = elasticShift(a, p);
  return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / p) + 1.0f;
}

// Time is stretched to -1..1 and each half is drawn at half height; both formulas give 0.5 in the
// middle.
float inOutElastic(float t, float a, float p) {
  const float s = elasticShift(a, p);
  t = t * 2.0f - 1.0f;
  if (t < 0.0f) return -0.5f * a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * 2.0f * kPi / p);
  return 0.5f * a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * kPi / p) + 1.0f;
}

// The second half is the first one turned about (0.5, 0.5): with power 2, t = 0.25 gives 0.125 and
// t = 0.75 gives 0.875.
float inOutPow(float t, float power) {
  if (t < 0.5f) return 0.5f * std::pow(2.0f * t, power);
  return 1.0f - 0.5f * std::pow(2.0f * (1.0f - t), power);
}

// Odd step boundaries sit at the end value, even ones on the ramp; straight lines between.
float flash(float t, float flashes, Ease ramp) {
  // At least one step, so the divisions by `steps` below are valid.
  const int steps = std::max(1, static_cast<int>(std::lround(flashes)));
  // Three flashes on a linear ramp have boundaries 0, 1, 2/3 and 1; at t = 0.5 the value is
  // halfway down the second step, about 0.83. The last boundary is 1 even for an even count.
  const auto boundary = [&](int k) { return k % 2 == 1 || k == steps ? 1.0f : evaluate(ramp, float(k) / steps); };
  // Just below t = 1 the product may round up to `steps`; the clamp keeps it in the last step.
  const int k = std::min(steps - 1, static_cast<int>(t * steps));
  const float local = t * steps - float(k);
  const float a = boundary(k), b = boundary(k + 1);
  return a + (b - a) * local;
}

// Expects t strictly between 0 and 1. Some formulas miss the ends slightly, such as InExpo with
// about 0.001 at 0, and rely on evaluate() to pin them.
float curve(Ease ease, float t, float param, float period) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return 0.5f * (1.0f - std::cos(kPi * t));
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: return inOutPow(t, 2.0f);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic: return inOutPow(t, 3.0f);
    case Ease::InQuart: return std::pow(t, 4.0f);
    case Ease::OutQuart: return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart: return inOutPow(t, 4.0f);
    case Ease::InQuint: return std::pow(t, 5.0f);
    case Ease::OutQuint: return 1.0f - std::pow(1.0f - t, 5.0f);
    case Ease::InOutQuint: return inOutPow(t, 5.0f);
    case Ease::InExpo: return std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f) : 1.0f - 0.5f * std::pow(2.0f, 10.0f - 20.0f * t);
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                      : 0.5f * (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f);
    case Ease::InBack: {
      const float s = pick(param, kBackOvershoot);
      // Negative while (s + 1) * t < s, which is the pull back: with the default s, t = 0.5 gives
      // about -0.088.
      return t * t * ((s + 1.0f) * t - s);
    }
    case Ease::OutBack: {
      const float s = pick(param, kBackOvershoot);
      const float u = t - 1.0f;
      return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
      // Each half is drawn at half height, which would also halve the dip; the larger s brings it
      // back to about a tenth.
      const float s = pick(param, kBackOvershoot) * 1.525f;
      const float u = 2.0f * t;
      if (u < 1.0f) return 0.5f * u * u * ((s + 1.0f) * u - s);
      const float v = u - 2.0f;
      return 0.5f * (v * v * ((s + 1.0f) * v + s) + 2.0f);
    }
    case Ease::InElastic: return inElastic(t, pick(param, 1.0f), pick(period, kElasticPeriod));
    case Ease::OutElastic: return outElastic(t, pick(param, 1.0f), pick(period, kElasticPeriod));
    // The longer default period offsets the doubled speed of time in each half.
    case Ease::InOutElastic: return inOutElastic(t, pick(param, 1.0f), pick(period, kElasticPeriod * 1.5f));
    // The bounce out, reversed in both time and value.
    case Ease::InBounce: return 1.0f - outBounce(1.0f - t);
    case Ease::OutBounce: return outBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f * (1.0f - outBounce(1.0f - 2.0f * t)) : 0.5f * outBounce(2.0f * t - 1.0f) + 0.5f;
    case Ease::Flash: return flash(t, pick(param, kFlashes), Ease::Linear);
    case Ease::InFlash: return flash(t, pick(param, kFlashes), Ease::InQuad);
    case Ease::OutFlash: return flash(t, pick(param, kFlashes), Ease::OutQuad);
    case Ease::InOutFlash: return flash(t, pick(param, kFlashes), Ease::InOutQuad);
  }
  // Values outside the enum ease linearly.
  return t;
}

}  // namespace

// The first test is written negated so that a NaN `t` also returns 0.
float evaluate(Ease ease, float t, float param, float period) {
  // The ends are pinned so every tween lands exactly on its start and end values.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return curve(ease, t, param, period);
}

// The table follows the order of the enum, so a new curve needs its name at the same position.
const char* easeName(Ease ease) {
  static constexpr const char* kNames[] = {
      "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
      "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
      "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
      "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
      "InBounce",  "OutBounce",  "InOutBounce", "Flash",     "InFlash",   "OutFlash",   "InOutFlash"};
  const auto i = static_cast<size_t>(ease);
  // A negative value becomes a huge index in the cast and fails the same bound check.
  return i < std::size(kNames) ? kNames[i] : "?";
}

}  // namespace gr
