#pragma once
// EventQueue: the durable queue of events waiting for upload, one SQLite file of its own
// (WAL: a committed batch survives a crash or a kill of the game at any instant).
// - Thread-safe: the main thread appends, the uploader reads and removes.
// - Bounded: append() drops the oldest events past `cap` in the same transaction.
// - A file that is not a queue (damaged, foreign) is moved aside as "<path>.damaged" and an
//   empty queue started; an event row that no longer reads is logged and dropped.
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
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

  // Stores the events in one transaction; returns how many old ones the cap pushed out, or -1
  // when the transaction failed (logged; the events are then not stored).
  long long append(const std::vector<AnalyticsEvent>& events, std::size_t cap);
  std::vector<Row> oldest(std::size_t limit);
  std::size_t remove(const std::vector<std::string>& ids);
  std::size_t size() const;
  std::vector<AnalyticsEvent> peek(std::size_t limit);  // decoded, oldest first (tests, tools)
  const std::string& path() const { return path_; }

 private:
  class Statement;
  EventQueue(sqlite3* db, std::string path);
  bool exec(const char* sql);
  std::size_t countRows();

  mutable std::mutex mutex_;
  sqlite3* db_ = nullptr;
  std::string path_;
  std::size_t count_ = 0;
  std::unique_ptr<Statement> insert_;  // kept prepared: it runs every frame with events
};

}  // namespace platform
