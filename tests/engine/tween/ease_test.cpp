/*
 * Compares easing curves with precomputed values, first with default settings and then with
 * explicit ones. One table holds five points for each ease, and a second holds single points where
 * a parameter or period changes the shape. Both feed parameterized tests that call evaluate. A
 * separate check ties the first table's size to the enum, and the last test follows the flickering
 * curve between its peaks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/tween/ease.h"

namespace gr {
namespace {

// Reference points of each curve at these t, computed in double precision from Penner's
// published equations (b = 0, c = 1, d = 1; Back s = 1.70158; Elastic a = 1, p = 0.3, 0.45 for
// InOut; Bounce 7.5625 / 2.75) and from Flash's definition in ease.h with three flashes.
constexpr float kTimes[] = {0.1f, 0.25f, 0.5f, 0.75f, 0.9f};

// at[i] is the expected value at kTimes[i], so the two arrays must keep the same order.
struct EaseCase {
  Ease ease;
  float at[std::size(kTimes)];
};

const EaseCase kCases[] = {
    {Ease::Linear, {0.1000000f, 0.2500000f, 0.5000000f, 0.7500000f, 0.9000000f}},
    {Ease::InSine, {0.0123117f, 0.0761205f, 0.2928932f, 0.6173166f, 0.8435655f}},
    {Ease::OutSine, {0.1564345f, 0.3826834f, 0.7071068f, 0.9238795f, 0.9876883f}},
    {Ease::InOutSine, {0.0244717f, 0.1464466f, 0.5000000f, 0.8535534f, 0.9755283f}},
    {Ease::InQuad, {0.0100000f, 0.0625000f, 0.2500000f, 0.5625000f, 0.8100000f}},
    {Ease::OutQuad, {0.1900000f, 0.4375000f, 0.7500000f, 0.9375000f, 0.9900000f}},
    {Ease::InOutQuad, {0.0200000f, 0.1250000f, 0.5000000f, 0.8750000f, 0.9800000f}},
    {Ease::InCubic, {0.0010000f, 0.0156250f, 0.1250000f, 0.4218750f, 0.7290000f}},
    {Ease::OutCubic, {0.2710000f, 0.5781250f, 0.8750000f, 0.9843750f, 0.9990000f}},
    {Ease::InOutCubic, {0.0040000f, 0.0625000f, 0.5000000f, 0.9375000f, 0.9960000f}},
    {Ease::InQuart, {0.0001000f, 0.0039062f, 0.0625000f, 0.3164062f, 0.6561000f}},
    {Ease::OutQuart, {0.3439000f, 0.6835938f, 0.9375000f, 0.9960938f, 0.9999000f}},
    {Ease::InOutQuart, {0.0008000f, 0.0312500f, 0.5000000f, 0.9687500f, 0.9992000f}},
    {Ease::InQuint, {0.0000100f, 0.0009766f, 0.0312500f, 0.2373047f, 0.5904900f}},
    {Ease::OutQuint, {0.4095100f, 0.7626953f, 0.9687500f, 0.9990234f, 0.9999900f}},
    {Ease::InOutQuint, {0.0001600f, 0.0156250f, 0.5000000f, 0.9843750f, 0.9998400f}},
    {Ease::InExpo, {0.0019531f, 0.0055243f, 0.0312500f, 0.1767767f, 0.5000000f}},
    {Ease::OutExpo, {0.5000000f, 0.8232233f, 0.9687500f, 0.9944757f, 0.9980469f}},
    {Ease::InOutExpo, {0.0019531f, 0.0156250f, 0.5000000f, 0.9843750f, 0.9980469f}},
    {Ease::InCirc, {0.0050126f, 0.0317542f, 0.1339746f, 0.3385622f, 0.5641101f}},
    {Ease::OutCirc, {0.4358899f, 0.6614378f, 0.8660254f, 0.9682458f, 0.9949874f}},
    {Ease::InOutCirc, {0.0101021f, 0.0669873f, 0.5000000f, 0.9330127f, 0.9898979f}},
    {Ease::InBack, {-0.0143142f, -0.0641366f, -0.0876975f, 0.1825903f, 0.5911720f}},
    {Ease::OutBack, {0.4088280f, 0.8174097f, 1.0876975f, 1.0641366f, 1.0143142f}},
    {Ease::InOutBack, {-0.0375186f, -0.0996818f, 0.5000000f, 1.0996818f, 1.0375186f}},
    {Ease::InElastic, {0.0019531f, -0.0055243f, -0.0156250f, 0.0883883f, -0.2500000f}},
    {Ease::OutElastic, {1.2500000f, 0.9116117f, 1.0156250f, 1.0055243f, 0.9980469f}},
    {Ease::InOutElastic, {0.0003392f, 0.0119694f, 0.5000000f, 0.9880306f, 0.9996608f}},
    {Ease::InBounce, {0.0118750f, 0.0273438f, 0.2343750f, 0.5273438f, 0.9243750f}},
    {Ease::OutBounce, {0.0756250f, 0.4726562f, 0.7656250f, 0.9726562f, 0.9881250f}},
    {Ease::InOutBounce, {0.0300000f, 0.1171875f, 0.5000000f, 0.8828125f, 0.9700000f}},
    {Ease::Flash, {0.3000000f, 0.7500000f, 0.8333333f, 0.7500000f, 0.9000000f}},
    {Ease::InFlash, {0.3000000f, 0.7500000f, 0.7222222f, 0.5833333f, 0.8333333f}},
    {Ease::OutFlash, {0.3000000f, 0.7500000f, 0.9444444f, 0.9166667f, 0.9666667f}},
    {Ease::InOutFlash, {0.3000000f, 0.7500000f, 0.8888889f, 0.8333333f, 0.9333333f}},
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, PinnedEndsAndReferencePoints) {
  const EaseCase& c = GetParam();
  // The ends are compared exactly, so a finished tween lands on its target with no residue. The
  // points between get a tolerance of 1e-5.
  EXPECT_EQ(evaluate(c.ease, 0.0f), 0.0f);
  EXPECT_EQ(evaluate(c.ease, 1.0f), 1.0f);
  for (size_t i = 0; i < std::size(kTimes); ++i)
    EXPECT_NEAR(evaluate(c.ease, kTimes[i]), c.at[i], 1e-5f) << "t = " << kTimes[i];
  // Out of range progress is clamped, never extrapolated.
  EXPECT_EQ(evaluate(c.ease, -0.5f), 0.0f);
  EXPECT_EQ(evaluate(c.ease, 1.5f), 1.0f);
}

// The ease's name becomes the test's name, so easeName must return a distinct, valid identifier
// for each row.
INSTANTIATE_TEST_SUITE_P(AllEases, EaseTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(easeName(info.param.ease)); });

// Relies on InOutFlash being the last enumerator and on values that count up from 0. An ease added
// before it without a table row makes the sizes differ.
TEST(Ease, TableCoversEveryEase) { EXPECT_EQ(std::size(kCases), static_cast<size_t>(Ease::InOutFlash) + 1); }

struct ParamCase {
  const char* name;
  Ease ease;
  // What param means depends on the family: overshoot for Back, amplitude for Elastic, number of
  // flashes for Flash. The period matters to Elastic, and kEaseDefault picks the built-in value.
  float param, period, t, expected;  // expected from the same formulas as kCases
};

const ParamCase kParamCases[] = {
    {"BackWithoutOvershootIsCubic", Ease::OutBack, 0.0f, kEaseDefault, 0.25f, 0.578125f},
    {"BackOvershoot", Ease::InBack, 2.5f, kEaseDefault, 0.5f, -0.1875f},
    {"InOutBackScalesOvershoot", Ease::InOutBack, 3.0f, kEaseDefault, 0.25f, -0.2234375f},
    // A larger amplitude swings further and shifts the sine by asin(1 / a).
    {"ElasticAmplitude", Ease::OutElastic, 2.0f, kEaseDefault, 0.25f, 0.6464466f},
    // An amplitude below 1 is raised to 1, so the curve still starts at rest.
    {"ElasticAmplitudeBelowOne", Ease::InElastic, 0.5f, kEaseDefault, 0.75f, 0.0883883f},
    {"ElasticPeriod", Ease::OutElastic, kEaseDefault, 0.5f, 0.25f, 1.1767767f},
    {"InOutElasticPeriod", Ease::InOutElastic, kEaseDefault, 0.3f, 0.75f, 1.0078125f},
    // One flash is the plain ramp; two reach the end halfway and stay there.
    {"OneFlash", Ease::Flash, 1.0f, kEaseDefault, 0.3f, 0.3f},
    {"TwoFlashesRampUp", Ease::Flash, 2.0f, kEaseDefault, 0.25f, 0.5f},
    {"TwoFlashesHoldTheEnd", Ease::Flash, 2.0f, kEaseDefault, 0.5f, 1.0f},
    {"FiveFlashes", Ease::Flash, 5.0f, kEaseDefault, 0.5f, 0.7f},
};

class EaseParams : public ::testing::TestWithParam<ParamCase> {};

TEST_P(EaseParams, ChangeTheFamily) {
  const ParamCase& c = GetParam();
  // Both optional arguments are passed here, while the table test above leaves them at their
  // defaults.
  EXPECT_NEAR(evaluate(c.ease, c.t, c.param, c.period), c.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Families, EaseParams, ::testing::ValuesIn(kParamCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Ease, FlashFlickersTowardTheEnd) {
  // It reaches the end a third of the way in, falls back, and reaches it again.
  EXPECT_FLOAT_EQ(evaluate(Ease::Flash, 1.0f / 3.0f), 1.0f);
  // The low point between the two peaks lies on the plain ramp, where the value equals t.
  EXPECT_NEAR(evaluate(Ease::Flash, 2.0f / 3.0f), 2.0f / 3.0f, 1e-5f);
  float lowest = 1.0f;
  // Starts just after the first peak at 1/3 and stops short of the end. The lowest sample is near
  // 2/3, so the bound of 0.6 leaves room for the step size.
  for (float t = 0.34f; t < 0.99f; t += 0.01f) lowest = std::min(lowest, evaluate(Ease::Flash, t));
  EXPECT_GT(lowest, 0.6f);
}

}  // namespace
}  // namespace gr
