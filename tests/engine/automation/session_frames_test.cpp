// `frames` presents every frame it runs and answers what the frames took.
#include <chrono>
#include <thread>
#include <vector>

#include "engine/automation/frame_times.h"
#include "session_fixture.h"

namespace gr::automation {
namespace {

using nlohmann::json;

class SessionFramesTest : public SessionFixture {};

TEST_F(SessionFramesTest, EveryFrameIsPresentedOnceAfterItWasDrawn) {
  std::vector<std::int64_t> presentedAt;  // the engine's frame count at each present
  // Storing the frame count, not just a tally, checks order as well as number: the first present
  // must already see before + 1, so it came after its frame had been counted.
  context.present = [&] { presentedAt.push_back(engine.time().frameCount); };
  const std::int64_t before = engine.time().frameCount;
  const json a = ok({{"cmd", "frames"}, {"n", 4}});
  EXPECT_EQ(a["frames"], 4);
  EXPECT_EQ(presentedAt, (std::vector<std::int64_t>{before + 1, before + 2, before + 3, before + 4}));

  presentedAt.clear();
  ok({{"cmd", "advance"}, {"seconds", 0.5}});
  EXPECT_TRUE(presentedAt.empty()) << "advance fast-forwards: it shows nothing";
  ok({{"cmd", "frames"}, {"n", 0}});
  EXPECT_TRUE(presentedAt.empty());
}

TEST_F(SessionFramesTest, TheAnswerCarriesTheFramesTimesIncludingThePresent) {
  int presents = 0;
  // The third frame's present waits: only the present can make it the longest.
  context.present = [&] {
    if (++presents == 3) std::this_thread::sleep_for(std::chrono::milliseconds(40));
  };
  const json a = ok({{"cmd", "frames"}, {"n", 5}});
  ASSERT_TRUE(a.contains("time")) << "the existing fields stay";
  const double median = a["median_ms"], p95 = a["p95_ms"], max = a["max_ms"];
  // sleep_for waits at least the time asked, so 40 is a firm lower bound. There is no upper bound,
  // because the system may wake the thread later; the other checks look only at order for the same
  // reason.
  EXPECT_GE(max, 40.0);
  EXPECT_GE(p95, median);
  EXPECT_GE(max, p95);
  EXPECT_GT(median, 0.0);
}

TEST_F(SessionFramesTest, AHeadlessRunAndNoFramesStillAnswerEveryField) {
  const json none = ok({{"cmd", "frames"}, {"n", 0}});
  // With n = 0 the fields are present and zero, so a script can read them without looking at n
  // first.
  for (const char* field : {"median_ms", "p95_ms", "max_ms"}) EXPECT_EQ(none[field], 0.0) << field;
  const json some = ok({{"cmd", "frames"}, {"n", 3}});  // no present hook: frames are still timed
  EXPECT_GT(some["max_ms"].get<double>(), 0.0);
}

TEST_F(SessionFramesTest, AQuitSignalStopsTheFramesBeforeTheNextPresent) {
  int presents = 0;
  context.present = [&] { ++presents; };
  // The condition becomes true during the second present, so the session has to look at it again
  // before presenting a third time. That leaves presents at 2 of the 10 frames asked for.
  session.setInterrupt([&] { return presents == 2; });
  EXPECT_NE(error({{"cmd", "frames"}, {"n", 10}}).find("interrupted"), std::string::npos);
  EXPECT_EQ(presents, 2);
}

struct PercentileCase {
  const char* name;
  std::vector<double> ms;
  double median, p95, max;
};

class FrameTimesTest : public ::testing::TestWithParam<PercentileCase> {};

TEST_P(FrameTimesTest, PercentilesAreWithinHalfAPercentAndMaxIsExact) {
  const PercentileCase& c = GetParam();
  FrameTimes t;
  for (double ms : c.ms) t.add(ms);
  EXPECT_EQ(t.count(), static_cast<std::int64_t>(c.ms.size()));
  // The tolerance scales with the expected value. For the samples 1 to 100 the median has to lie
  // within 0.25 of 50, so a percentile is a sample's rank here: averaging the middle two would
  // give 50.5 and fail.
  EXPECT_NEAR(t.percentile(0.5), c.median, c.median * 0.005);
  EXPECT_NEAR(t.percentile(0.95), c.p95, c.p95 * 0.005);
  EXPECT_DOUBLE_EQ(t.max(), c.max);
}

// Returns n, n - 1, ..., 1. A percentile taken in order of arrival would pick 51 as the 50th of
// 100 and miss the expected 50.
std::vector<double> oneTo(int n) {
  std::vector<double> v;
  for (int i = n; i >= 1; --i) v.push_back(i);  // out of order on purpose
  return v;
}

// In OneHitch the 900 is one sample of twenty. 0.95 * 20 = 19, and the 19th smallest is still a 5,
// so p95 stays at 5 and only max shows the hitch.
INSTANTIATE_TEST_SUITE_P(
    Runs, FrameTimesTest,
    ::testing::Values(PercentileCase{"OneFrame", {16.7}, 16.7, 16.7, 16.7},
                      PercentileCase{"AllAlike", {2.0, 2.0, 2.0, 2.0}, 2.0, 2.0, 2.0},
                      PercentileCase{"HundredSteps", oneTo(100), 50.0, 95.0, 100.0},
                      // One hitch among steady frames shows in max, not in the median.
                      PercentileCase{
                          "OneHitch", {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 900}, 5.0, 5.0, 900.0},
                      // Below a microsecond (a clock's tick) counts as a microsecond.
                      PercentileCase{"UnderAMicrosecond", {0.0, 0.0, 1e-9}, 1e-3, 1e-3, 1e-3}),
    [](const ::testing::TestParamInfo<PercentileCase>& info) { return std::string(info.param.name); });

// The floor of one microsecond applies to samples that were added. With none, the answers are
// plain zeros, the same as the frames command gives for n = 0.
TEST(FrameTimesEmptyTest, NothingAddedIsAllZero) {
  const FrameTimes t;
  EXPECT_EQ(t.percentile(0.5), 0.0);
  EXPECT_EQ(t.percentile(0.95), 0.0);
  EXPECT_EQ(t.max(), 0.0);
}

}  // namespace
}  // namespace gr::automation
