#include <gtest/gtest.h>

#include <string_view>

#include "engine/anim/key_ease.h"
#include "engine/tween/ease.h"

namespace gr {
namespace {

// A key eased "OutElastic" must move exactly as a tween eased OutElastic: one set of curves.
TEST(KeyEase, EveryNamedCurveIsTheTweenCurve) {
  int matched = 0;
  for (int i = 0; i <= static_cast<int>(Ease::InOutFlash); ++i) {
    const auto curve = static_cast<Ease>(i);
    const auto key = keyEaseFromName(easeName(curve));
    if (!key) continue;  // Flash and its kin are tween-only
    ++matched;
    SCOPED_TRACE(easeName(curve));
    for (float u : {0.05f, 0.1f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f, 0.97f})
      EXPECT_EQ(applyKeyEase(*key, u), evaluate(curve, u)) << "u = " << u;
  }
  EXPECT_EQ(matched, 31);  // every key ease but Step has a tween curve
}

TEST(KeyEase, ElasticKeysUsePennersPeriod) {
  // Reference points of Penner's OutElastic / InElastic with period 0.3 (worked out in double).
  EXPECT_NEAR(applyKeyEase(KeyEase{Ease::OutElastic}, 0.1f), 1.25f, 1e-5f);
  EXPECT_NEAR(applyKeyEase(KeyEase{Ease::OutElastic}, 0.25f), 0.9116117f, 1e-5f);
  EXPECT_NEAR(applyKeyEase(KeyEase{Ease::InElastic}, 0.75f), 0.0883883f, 1e-5f);
}

}  // namespace
}  // namespace gr
