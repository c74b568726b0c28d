/*
 * Fills the message log and the event log past their limits and checks which entries survive and
 * how they are read back.
 */
#include <gtest/gtest.h>

#include "engine/automation/event_log.h"
#include "engine/automation/message_log.h"
#include "engine/core/time.h"

namespace gr::automation {
namespace {

TEST(MessageLogTest, KeepsTheNewestAndHandsEachOutOnce) {
  Time clock;
  MessageLog log(clock);
  for (size_t i = 0; i < MessageLog::kMaxKept + 5; ++i) log.append("m" + std::to_string(i));
  const auto first = log.takeNew();
  ASSERT_EQ(first.size(), MessageLog::kMaxKept);
  // Five more than the limit were appended, so m0 to m4 fell out.
  EXPECT_EQ(first.front().text, "m5");
  clock.time = 2.0;
  log.append("late");
  const auto second = log.takeNew();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].time, 2.0);
}

TEST(EventLogTest, IndexesKeepCountingPastTheKeptWindow) {
  Time clock;
  EventLog log(clock);
  for (size_t i = 0; i < EventLog::kMaxKept + 10; ++i) log.append("e");
  EXPECT_EQ(log.nextIndex(), static_cast<std::int64_t>(EventLog::kMaxKept + 10));
  EXPECT_EQ(log.since(0).front().index, 10);  // the oldest ones are gone
  // The next index is one past the newest entry: one less gives just that entry, and the index
  // itself gives none.
  EXPECT_EQ(log.since(log.nextIndex() - 1).size(), 1u);
  EXPECT_TRUE(log.since(log.nextIndex()).empty());
}

}  // namespace
}  // namespace gr::automation
