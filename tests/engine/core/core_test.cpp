/*
 * Checks the seeded random generator and the job queue on their own, with no engine around them.
 * The generator is judged by its sequence and bounds, the queue by what has run after each drain.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/job_queue.h"
#include "engine/core/random.h"

namespace gr {
namespace {

TEST(RandomTest, SameSeedSameSequenceAndRangesHoldTheirBounds) {
  Random a(42), b(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.next(), b.next());
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 10000; ++i) {
    const int v = a.range(3, 7);  // 3..6
    ASSERT_GE(v, 3);
    ASSERT_LE(v, 6);
    sawLow |= v == 3;
    sawHigh |= v == 6;
    const float f = a.range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(a.range(5, 5), 5);
  EXPECT_EQ(a.range(5, 2), 5);
}

TEST(JobQueueTest, JobsFromOtherThreadsRunOnDrainAndRepostsWaitForNextDrain) {
  JobQueue q;
  int ran = 0;
  std::thread t([&] {
    for (int i = 0; i < 100; ++i) q.post([&] { ++ran; });
  });
  // Joining first puts all 100 posts before the checks, so `ran` is touched only by this thread.
  t.join();
  EXPECT_EQ(ran, 0);
  // The inner job is posted while the queue is draining, so the first drain stops at 100 and the
  // second adds the 1000.
  q.post([&] { q.post([&] { ran += 1000; }); });
  q.drain();
  EXPECT_EQ(ran, 100);
  q.drain();
  EXPECT_EQ(ran, 1100);
}

}  // namespace
}  // namespace gr
