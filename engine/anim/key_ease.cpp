/*
 * Turns an ease name into an enum value, and an enum value plus segment progress into a blend
 * weight, both from one constant table. The name lookup scans the rows, while the weight lookup
 * uses the enum value directly as the row index, so row order must equal enum order; a
 * compile-time check holds the two together. Both ends of the segment and the Step ease are
 * settled before the table is read, so a curve sees only progress strictly between 0 and 1.
 */
#include "engine/anim/key_ease.h"

#ifndef GLM_ENABLE_EXPERIMENTAL
#define GLM_ENABLE_EXPERIMENTAL  // gtx/easing is an extension
#endif
#include <algorithm>
#include <array>
#include <glm/gtx/easing.hpp>
#include <utility>

namespace gr {
namespace {

using EaseFn = float (*)(const float&);

// GLM's bounceEaseInOut starts at 0.5 instead of 0; this is the usual mirrored form.
float inOutBounce(const float& u) {
  // The first half is the second turned about the point (0.5, 0.5): u = 0.25 and u = 0.75 both
  // evaluate bounceEaseOut at 0.5, and their two weights add up to 1.
  return u < 0.5f ? 0.5f * (1.0f - glm::bounceEaseOut(1.0f - 2.0f * u))
                  : 0.5f * glm::bounceEaseOut(2.0f * u - 1.0f) + 0.5f;
}

struct EaseEntry {
  std::string_view name;
  KeyEase ease;
  EaseFn fn;  // nullptr: handled in applyKeyEase
};

// A new enumerator needs its row at the same position and a larger array size. One appended after
// the last enumerator without a row still passes the order check, which walks just the rows that
// exist.
constexpr std::array<EaseEntry, 32> kTable = {{
      {"Linear", KeyEase::Linear, &glm::linearInterpolation<float>},
      {"Step", KeyEase::Step, nullptr},
      {"InSine", KeyEase::InSine, &glm::sineEaseIn<float>},
      {"OutSine", KeyEase::OutSine, &glm::sineEaseOut<float>},
      {"InOutSine", KeyEase::InOutSine, &glm::sineEaseInOut<float>},
      {"InQuad", KeyEase::InQuad, &glm::quadraticEaseIn<float>},
      {"OutQuad", KeyEase::OutQuad, &glm::quadraticEaseOut<float>},
      {"InOutQuad", KeyEase::InOutQuad, &glm::quadraticEaseInOut<float>},
      {"InCubic", KeyEase::InCubic, &glm::cubicEaseIn<float>},
      {"OutCubic", KeyEase::OutCubic, &glm::cubicEaseOut<float>},
      {"InOutCubic", KeyEase::InOutCubic, &glm::cubicEaseInOut<float>},
      {"InQuart", KeyEase::InQuart, &glm::quarticEaseIn<float>},
      {"OutQuart", KeyEase::OutQuart, &glm::quarticEaseOut<float>},
      {"InOutQuart", KeyEase::InOutQuart, &glm::quarticEaseInOut<float>},
      {"InQuint", KeyEase::InQuint, &glm::quinticEaseIn<float>},
      {"OutQuint", KeyEase::OutQuint, &glm::quinticEaseOut<float>},
      {"InOutQuint", KeyEase::InOutQuint, &glm::quinticEaseInOut<float>},
      {"InExpo", KeyEase::InExpo, &glm::exponentialEaseIn<float>},
      {"OutExpo", KeyEase::OutExpo, &glm::exponentialEaseOut<float>},
      {"InOutExpo", KeyEase::InOutExpo, &glm::exponentialEaseInOut<float>},
      {"InCirc", KeyEase::InCirc, &glm::circularEaseIn<float>},
      {"OutCirc", KeyEase::OutCirc, &glm::circularEaseOut<float>},
      {"InOutCirc", KeyEase::InOutCirc, &glm::circularEaseInOut<float>},
      {"InBack", KeyEase::InBack, &glm::backEaseIn<float>},
      {"OutBack", KeyEase::OutBack, &glm::backEaseOut<float>},
      {"InOutBack", KeyEase::InOutBack, &glm::backEaseInOut<float>},
      {"InElastic", KeyEase::InElastic, &glm::elasticEaseIn<float>},
      {"OutElastic", KeyEase::OutElastic, &glm::elasticEaseOut<float>},
      {"InOutElastic", KeyEase::InOutElastic, &glm::elasticEaseInOut<float>},
      {"InBounce", KeyEase::InBounce, &glm::bounceEaseIn<float>},
      {"OutBounce", KeyEase::OutBounce, &glm::bounceEaseOut<float>},
      {"InOutBounce", KeyEase::InOutBounce, &inOutBounce},
}};

// Rows left out of the initializer are zero-filled and so carry Linear's value, which fails this
// comparison at their index.
constexpr bool tableInEnumOrder() {
  for (size_t i = 0; i < kTable.size(); ++i)
    if (static_cast<size_t>(kTable[i].ease) != i) return false;
  return true;
}
static_assert(tableInEnumOrder(), "kTable is indexed by KeyEase");

}  // namespace

// The match is exact and case-sensitive: "InQuad" is found, "inquad" gives nullopt.
std::optional<KeyEase> keyEaseFromName(std::string_view name) {
  for (const auto& e : kTable)
    if (e.name == name) return e.ease;
  return std::nullopt;
}

// The negated comparison also sends NaN to 0, so it never reaches a curve.
float applyKeyEase(KeyEase ease, float u) {
  // Keys are met exactly, whatever rounding a curve has at its ends (InOutExpo is 2^-11 off).
  if (!(u > 0.0f)) return 0.0f;
  if (u >= 1.0f) return 1.0f;
  // This must follow the test for u >= 1, or Step would never arrive at its own key.
  if (ease == KeyEase::Step) return 0.0f;
  // The index is unchecked, so ease has to be a declared enumerator.
  const auto& entry = kTable[static_cast<size_t>(ease)];
  return entry.fn ? entry.fn(u) : u;
}

}  // namespace gr
