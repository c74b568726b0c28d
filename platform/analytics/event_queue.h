#pragma once
// EventQueue: the durable queue of events waiting for upload, one SQLite file of its own
// (WAL: a committed batch survives a crash or a kill of the game at any instant).
// - Thread-safe: the main thread appends, the uploader reads and removes.
// - The SQLite work of append() is done by a writer thread of the queue, so the frame that
//   records an event pays for a copy and a wake-up, not a transaction. When an event is
//   durable: once the writer's transaction holding it has committed. The writer starts that
//   transaction as soon as the batch is handed in (batches handed in while it is busy share its
//   next one); flush() returns once everything handed in before it is committed, and the
//   destructor flushes. A kill before that commit loses the batch, never a part of it.
// - Readers see every batch handed in before them: oldest() and peek() wait for the writer
//   first, so the uploader gets each committed event once, in order.
// - Bounded: the writer drops the oldest events past `cap` in the same transaction.
// - A file that is not a queue (damaged anywhere, by the integrity check on open, or foreign)
//   is moved aside as "<path>.damaged" ("<path>.damaged-1", ... when that exists) and an
//   empty queue started; an event row that no longer reads is logged and dropped.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/analytics_event.h"

struct sqlite3;

namespace platform {

class EventQueue {
 public:
  struct Row {
    std::string id;
    std::string text;  // the event's JSON (event_json.h)
  };

  // An empty path keeps the queue in memory. nullptr with `error` set when even that fails.
  static std::unique_ptr<EventQueue> open(const std::string& path, std::string* error);
  ~EventQueue();
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  // Hands the events to the writer, which stores them in one transaction. Returns how many old
  // events the cap pushes out, worked out now from the events stored and on their way (an
  // upload that removes some meanwhile can make the writer drop fewer). Never -1 any more: a
  // transaction that fails is logged and the writer tries those events again with the next
  // batch (and once more when the queue closes), keeping at most `cap` of them.
  long long append(const std::vector<AnalyticsEvent>& events, std::size_t cap);
  // Waits until every batch handed in before the call is committed, or its transaction failed
  // (then false; the events wait for the next try).
  bool flush();
  std::vector<Row> oldest(std::size_t limit);
  std::size_t remove(const std::vector<std::string>& ids);
  // Removes every event, stored or on its way; returns how many.
  std::size_t clear();
  std::size_t size() const;                             // stored and on their way; does not wait for the writer
  std::vector<AnalyticsEvent> peek(std::size_t limit);  // decoded, oldest first (tests, tools)
  const std::string& path() const { return path_; }

 private:
  class Statement;
  EventQueue(sqlite3* db, std::string path);
  bool exec(const char* sql);
  std::size_t countRows();
  void writeLoop();
  bool store(const std::vector<AnalyticsEvent>& events, std::size_t cap);
  void forget(std::size_t removed);
  void recount();

  // The connection: the writer and the uploader. Taken before state_ when both are needed.
  mutable std::mutex mutex_;
  sqlite3* db_ = nullptr;
  std::string path_;
  std::size_t stored_ = 0;             // rows in the file
  std::unique_ptr<Statement> insert_;  // kept prepared: it runs for every batch

  // The hand-off to the writer (state_): the main thread holds it only to copy a batch in.
  mutable std::mutex state_;
  std::condition_variable wake_;     // a batch handed in, or closing
  std::condition_variable written_;  // a transaction of the writer ended
  std::vector<AnalyticsEvent> incoming_;
  std::size_t cap_ = 0;
  std::size_t count_ = 0;       // stored and on their way
  std::uint64_t handedIn_ = 0;  // batches handed in so far
  std::uint64_t tried_ = 0;     // batches the writer's transactions have ended for
  bool lastFailed_ = false;
  bool writerWaiting_ = false;
  bool closing_ = false;
  std::thread writer_;
};

}  // namespace platform
