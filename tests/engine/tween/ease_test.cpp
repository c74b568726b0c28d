#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/ease.h"

namespace gr {
namespace {

struct EaseCase {
  Ease ease;
  float half;  // value at t = 0.5, worked out by hand from the curve's formula
};

// Every curve starts at 0 and ends at 1 exactly; the midpoint pins the curve's shape.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},         {Ease::InSine, 0.2928932f},     {Ease::OutSine, 0.7071068f},
    {Ease::InOutSine, 0.5f},      {Ease::InQuad, 0.25f},          {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},      {Ease::InCubic, 0.125f},        {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},     {Ease::InQuart, 0.0625f},       {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},     {Ease::InQuint, 0.03125f},      {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},     {Ease::InExpo, 0.03125f},       {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},      {Ease::InCirc, 0.1339746f},     {Ease::OutCirc, 0.8660254f},
    {Ease::InOutCirc, 0.5f},      {Ease::InBack, -0.0876975f},    {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},      {Ease::InElastic, -0.015625f},  {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f},   {Ease::InBounce, 0.234375f},    {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},    {Ease::Flash, 5.0f / 6.0f},     {Ease::InFlash, 13.0f / 18.0f},
    {Ease::OutFlash, 17.0f / 18.0f}, {Ease::InOutFlash, 8.0f / 9.0f},
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, PinnedEndsAndMidpoint) {
  const EaseCase& c = GetParam();
  EXPECT_EQ(evaluate(c.ease, 0.0f), 0.0f);
  EXPECT_EQ(evaluate(c.ease, 1.0f), 1.0f);
  EXPECT_NEAR(evaluate(c.ease, 0.5f), c.half, 1e-5f);
  // Out of range progress is clamped, never extrapolated.
  EXPECT_EQ(evaluate(c.ease, -0.5f), 0.0f);
  EXPECT_EQ(evaluate(c.ease, 1.5f), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(AllEases, EaseTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(easeName(info.param.ease)); });

TEST(Ease, TableCoversEveryEase) {
  EXPECT_EQ(std::size(kCases), static_cast<size_t>(Ease::InOutFlash) + 1);
}

TEST(Ease, ParametersChangeTheFamilies) {
  // No overshoot: OutBack becomes a cubic-like curve that stays at or below 1.
  EXPECT_NEAR(evaluate(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-6f);
  // One flash is the plain ramp; two reach the end halfway and stay there.
  EXPECT_NEAR(evaluate(Ease::Flash, 0.3f, 1.0f), 0.3f, 1e-6f);
  EXPECT_NEAR(evaluate(Ease::Flash, 0.5f, 2.0f), 1.0f, 1e-6f);
  EXPECT_NEAR(evaluate(Ease::Flash, 0.25f, 2.0f), 0.5f, 1e-6f);
  // A larger elastic amplitude swings further.
  EXPECT_GT(std::abs(evaluate(Ease::OutElastic, 0.1f, 2.0f) - 1.0f), std::abs(evaluate(Ease::OutElastic, 0.1f) - 1.0f));
}

TEST(Ease, FlashFlickersTowardTheEnd) {
  // It reaches the end a third of the way in, falls back, and reaches it again.
  EXPECT_FLOAT_EQ(evaluate(Ease::Flash, 1.0f / 3.0f), 1.0f);
  EXPECT_NEAR(evaluate(Ease::Flash, 2.0f / 3.0f), 2.0f / 3.0f, 1e-5f);
  float lowest = 1.0f;
  for (float t = 0.34f; t < 0.99f; t += 0.01f) lowest = std::min(lowest, evaluate(Ease::Flash, t));
  EXPECT_GT(lowest, 0.6f);
}

}  // namespace
}  // namespace gr
