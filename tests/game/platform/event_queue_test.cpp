// The event queue's writer thread: the frame hands batches over, the writer commits them, and
// nothing committed is lost or delivered twice, across an uploader draining it and a kill.
#include "platform/analytics/event_queue.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "game/platform/log_capture.h"
#include "support/automation_client.h"
#include "support/fd_write.h"

namespace platform {
namespace {

std::vector<AnalyticsEvent> batchOf(const std::string& run, int first, int count) {
  std::vector<AnalyticsEvent> events;
  for (int i = first; i < first + count; ++i)
    events.push_back({run + "-" + std::to_string(i), EventKind::Analytics, "e", {{"n", std::int64_t{i}}}, 1.0});
  return events;
}

class EventQueueTest : public ::testing::Test {
 protected:
  std::unique_ptr<EventQueue> open() {
    std::string error;
    auto queue = EventQueue::open(path, &error);
    EXPECT_NE(queue, nullptr) << error;
    return queue;
  }
  // Takes every event out as the uploader does, counting how often each id was handed out.
  static void drain(EventQueue& queue, std::map<std::string, int>& seen, std::vector<std::string>* order = nullptr) {
    while (true) {
      const auto rows = queue.oldest(7);
      if (rows.empty()) return;
      std::vector<std::string> ids;
      for (const auto& row : rows) {
        ++seen[row.id];
        if (order) order->push_back(row.id);
        ids.push_back(row.id);
      }
      queue.remove(ids);
    }
  }

  gr::test::LogCapture log;
  gr::test::TempDir dir;
  std::string path = dir.path() + "/events.sqlite3";
};

TEST_F(EventQueueTest, AnUploaderDrainingWhileTheGameRecordsGetsEveryEventOnceInOrder) {
  auto queue = open();
  constexpr int kEvents = 2000;
  std::atomic<bool> recording{true};
  std::map<std::string, int> seen;
  std::vector<std::string> order;
  std::thread uploader([&] {
    while (recording) drain(*queue, seen, &order);
  });
  for (int i = 0; i < kEvents;) {
    const int n = 1 + i % 5;  // frames with one to five events
    EXPECT_EQ(queue->append(batchOf("run", i, std::min(n, kEvents - i)), 100000), 0);
    i += n;
  }
  EXPECT_TRUE(queue->flush());
  recording = false;
  uploader.join();
  drain(*queue, seen, &order);

  ASSERT_EQ(order.size(), std::size_t(kEvents));
  for (int i = 0; i < kEvents; ++i) {
    ASSERT_EQ(order[std::size_t(i)], "run-" + std::to_string(i)) << "delivered out of order";
    ASSERT_EQ(seen["run-" + std::to_string(i)], 1);
  }
  EXPECT_EQ(queue->size(), 0u);
}

TEST_F(EventQueueTest, ClosingCommitsWhatWasHandedInAndTheCapIsCountedAtOnce) {
  {
    auto queue = open();
    EXPECT_EQ(queue->append(batchOf("a", 0, 8), 5), 3) << "the cap's count is known when the batch is handed in";
    EXPECT_EQ(queue->size(), 5u);
    EXPECT_EQ(queue->append(batchOf("a", 8, 2), 5), 2);
    EXPECT_EQ(queue->size(), 5u);
  }  // no flush: closing commits
  auto queue = open();
  ASSERT_EQ(queue->size(), 5u);
  const auto rows = queue->oldest(10);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows.front().id, "a-5");
  EXPECT_EQ(rows.back().id, "a-9");
}

using gr::testing::writeAll;

// The game is killed at a random moment; every event of a batch flush() had returned for is
// queued after the restart, the ones after it are there whole or not at all, and a second run's
// events join them with no id twice.
TEST_F(EventQueueTest, EveryCommittedEventSurvivesAKillAndIdsStayOnceAcrossTheRestart) {
  constexpr int kBatch = 3;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    std::string error;
    auto queue = EventQueue::open(path, &error);
    if (!queue) std::_Exit(2);
    for (std::int32_t b = 0; b < 100000; ++b) {
      queue->append(batchOf("first", b * kBatch, kBatch), 1000000);
      if (b % 4 == 3 && (!queue->flush() || !writeAll(fds[1], &b, sizeof b))) std::_Exit(3);
    }
    std::_Exit(0);
  }
  ::close(fds[1]);
  std::int32_t flushed = -1;
  for (int reports = 0; reports < 40;) {
    std::int32_t b = 0;
    const ssize_t n = ::read(fds[0], &b, sizeof b);
    if (n < 0 && errno == EINTR) continue;
    ASSERT_EQ(n, ssize_t(sizeof b));
    flushed = b;
    ++reports;
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  for (std::int32_t b = 0; ::read(fds[0], &b, sizeof b) == ssize_t(sizeof b);) flushed = b;
  ::close(fds[0]);

  auto queue = open();
  const std::size_t afterKill = queue->size();
  ASSERT_GE(afterKill, std::size_t(flushed + 1) * kBatch);
  EXPECT_EQ(afterKill % kBatch, 0u) << "a batch was cut";
  queue->append(batchOf("second", 0, 10), 1000000);
  std::map<std::string, int> seen;
  std::vector<std::string> order;
  drain(*queue, seen, &order);
  ASSERT_EQ(order.size(), afterKill + 10);
  for (const auto& [id, times] : seen) EXPECT_EQ(times, 1) << id;
  for (std::size_t i = 0; i < afterKill; ++i) ASSERT_EQ(order[i], "first-" + std::to_string(i));
  EXPECT_EQ(order.back(), "second-9");
}

}  // namespace
}  // namespace platform
