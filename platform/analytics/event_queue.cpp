/*
 * Keeps analytics events as JSON rows in a SQLite table until a caller removes them by id. open()
 * prepares the connection and counts the rows; append() adds and prunes, oldest() hands out the
 * rows with the lowest seq, and remove() deletes what was dealt with. The connection is opened
 * without SQLite's own mutex, so mutex_ guards it while threads share the queue. count_ mirrors
 * the number of rows, which spares size() and the cap check a query, so code that adds or deletes
 * rows must update it too.
 */
#include "platform/analytics/event_queue.h"

#include <sqlite3.h>

#include <filesystem>

#include "engine/core/log.h"
#include "platform/analytics/event_json.h"

namespace platform {
namespace {

// SQLite fills seq with one more than the largest present, so ascending seq is insertion order.
// UNIQUE on id lets the INSERT OR IGNORE in append() skip an event already stored.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events(seq INTEGER PRIMARY KEY, id TEXT NOT NULL UNIQUE, "
    "body TEXT NOT NULL)";
constexpr int kBusyTimeoutMs = 2000;

}  // namespace

// One prepared statement, finalized on every path.
class EventQueue::Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }
  // SQLITE_TRANSIENT makes SQLite copy the text at once: append() binds the temporary from
  // eventToJson(), which is gone before step() runs.
  void bind(int i, const std::string& text) {
    sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void bind(int i, long long v) { sqlite3_bind_int64(stmt_, i, v); }
  int step() { return sqlite3_step(stmt_); }
  // A stepped statement refuses new bindings until it is reset, so the loops call this between
  // rows.
  void reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  std::string text(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
  }
  const char* error() const { return sqlite3_errmsg(db_); }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

namespace {

// Extended result codes keep the primary code in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT. A
// code such as SQLITE_BUSY says nothing about the contents, so the file then stays where it is.
bool isDamage(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:  // an "events" table of another shape
      return true;
    default:
      return false;
  }
}

// Opens and prepares the file; the SQLite code of the first failing step, or SQLITE_OK.
int openDb(const std::string& file, sqlite3** out, std::string* reason) {
  sqlite3* db = nullptr;
  int rc =
      sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // Does nothing once rc holds an error, so the first failure's code and message survive to the
  // end.
  auto step = [&](const char* sql) {
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  };
  if (rc == SQLITE_OK) sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // One connection serves both threads and the data folder belongs to one game process: an
  // exclusive lock spares two lock calls per commit (and the shared-memory index).
  step("PRAGMA locking_mode=EXCLUSIVE");
  step("PRAGMA journal_mode=WAL");
  step("PRAGMA synchronous=NORMAL");  // WAL + NORMAL: durable through a crash of the process
  step(kSchema);
  // A table of the expected name but another shape shows up only when it is used.
  step("SELECT seq, id, body FROM events LIMIT 0");
  // The message belongs to the connection, so it is copied before the close. SQLite usually hands
  // out a handle even when opening fails, and that one needs closing too.
  if (rc != SQLITE_OK) {
    *reason = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return rc;
  }
  *out = db;
  return SQLITE_OK;
}

}  // namespace

std::unique_ptr<EventQueue> EventQueue::open(const std::string& path, std::string* error) {
  sqlite3* db = nullptr;
  std::string reason;
  const std::string file = path.empty() ? std::string(":memory:") : path;
  if (!path.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  }
  int rc = openDb(file, &db, &reason);
  if (rc != SQLITE_OK && !path.empty() && isDamage(rc)) {
    const std::string aside = path + ".damaged";
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    // Left in place, these side files would be taken for those of the new database, which has the
    // same name.
    for (const char* extra : {"-wal", "-shm"}) std::filesystem::remove(path + extra, ec);
    gr::log::error("analytics", "Failed to open event queue '" + path + "': " + reason + "; moved it to '" + aside +
                                    "' and started an empty queue");
    rc = openDb(file, &db, &reason);
  }
  if (rc != SQLITE_OK) {
    if (error) *error = "Failed to open event queue '" + file + "': " + reason;
    return nullptr;
  }
  auto queue = std::unique_ptr<EventQueue>(new EventQueue(db, path));
  queue->count_ = queue->countRows();
  return queue;
}

EventQueue::EventQueue(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

EventQueue::~EventQueue() {
  // sqlite3_close() refuses a connection that still has unfinalized statements, so the cached
  // insert goes first.
  insert_.reset();
  sqlite3_close(db_);
}

bool EventQueue::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::size_t EventQueue::countRows() {
  Statement s(db_, "SELECT COUNT(*) FROM events");
  if (!s || s.step() != SQLITE_ROW) return 0;
  return static_cast<std::size_t>(sqlite3_column_int64(s.get(), 0));
}

// Inserts first and prunes afterwards, so new events count towards the cap. With 95 rows, 10 new
// events and a cap of 100, the 5 lowest seq values go and 5 is returned. A batch larger than the
// cap loses its own first events as well.
long long EventQueue::append(const std::vector<AnalyticsEvent>& events, std::size_t cap) {
  if (events.empty()) return 0;
  std::lock_guard lock(mutex_);
  // `why` is a copy made before the ROLLBACK, which would replace the connection's error text.
  auto failed = [this](const std::string& why) {
    gr::log::error("analytics",
                   "Failed to store events in '" + (path_.empty() ? std::string(":memory:") : path_) + "': " + why);
    exec("ROLLBACK");
    return -1LL;
  };
  if (!exec("BEGIN IMMEDIATE")) return failed(sqlite3_errmsg(db_));
  std::size_t added = 0;
  if (!insert_) insert_ = std::make_unique<Statement>(db_, "INSERT OR IGNORE INTO events(id, body) VALUES(?1, ?2)");
  if (!*insert_) return failed(sqlite3_errmsg(db_));
  for (const AnalyticsEvent& e : events) {
    insert_->bind(1, e.id);
    insert_->bind(2, eventToJson(e));
    const int rc = insert_->step();
    // Reset even after a failed step, so the cached statement is idle for the rollback and the
    // next append().
    insert_->reset();
    if (rc != SQLITE_DONE) return failed(sqlite3_errmsg(db_));
    added += static_cast<std::size_t>(sqlite3_changes(db_));
  }
  long long dropped = 0;
  if (count_ + added > cap) {
    Statement prune(db_, "DELETE FROM events WHERE seq IN (SELECT seq FROM events ORDER BY seq LIMIT ?1)");
    if (!prune) return failed(sqlite3_errmsg(db_));
    prune.bind(1, static_cast<long long>(count_ + added - cap));
    if (prune.step() != SQLITE_DONE) return failed(prune.error());
    dropped = sqlite3_changes(db_);
  }
  if (!exec("COMMIT")) return failed(sqlite3_errmsg(db_));
  // Changed only after the COMMIT, so a failed transaction leaves count_ matching the table.
  count_ = count_ + added - static_cast<std::size_t>(dropped);
  return dropped;
}

// Rows that no longer decode use up part of `limit`, so the result can be shorter, or even empty,
// while readable rows wait behind them.
std::vector<EventQueue::Row> EventQueue::oldest(std::size_t limit) {
  std::lock_guard lock(mutex_);
  std::vector<Row> rows;
  Statement s(db_, "SELECT id, body FROM events ORDER BY seq LIMIT ?1");
  if (!s) return rows;
  s.bind(1, static_cast<long long>(limit));
  std::vector<std::string> damaged;
  while (s.step() == SQLITE_ROW) {
    Row r{s.text(0), s.text(1)};
    std::string reason;
    if (!eventFromJson(r.text, &reason)) {
      gr::log::error("analytics", "Failed to read queued event '" + r.id + "': " + reason + "; dropped it");
      damaged.push_back(r.id);
      continue;
    }
    rows.push_back(std::move(r));
  }
  if (!damaged.empty()) {
    Statement del(db_, "DELETE FROM events WHERE id = ?1");
    for (const std::string& id : damaged) {
      del.bind(1, id);
      if (del.step() == SQLITE_DONE)
        count_ -= std::min<std::size_t>(count_, static_cast<std::size_t>(sqlite3_changes(db_)));
      del.reset();
    }
  }
  return rows;
}

std::size_t EventQueue::remove(const std::vector<std::string>& ids) {
  if (ids.empty()) return 0;
  std::lock_guard lock(mutex_);
  std::size_t removed = 0;
  if (!exec("BEGIN IMMEDIATE")) return 0;
  {
    Statement del(db_, "DELETE FROM events WHERE id = ?1");
    for (const std::string& id : ids) {
      del.bind(1, id);
      // An id that append() has pruned in the meantime changes 0 rows, so the result can be
      // smaller than ids.size().
      if (del.step() == SQLITE_DONE) removed += static_cast<std::size_t>(sqlite3_changes(db_));
      del.reset();
    }
  }
  if (!exec("COMMIT")) {
    exec("ROLLBACK");
    count_ = countRows();
    return 0;
  }
  // The clamp keeps the unsigned count_ from wrapping below zero.
  count_ -= std::min(count_, removed);
  return removed;
}

std::size_t EventQueue::size() const {
  std::lock_guard lock(mutex_);
  return count_;
}

// Takes no lock itself: oldest() locks mutex_, which is not recursive. Like oldest(), it deletes
// unreadable rows.
std::vector<AnalyticsEvent> EventQueue::peek(std::size_t limit) {
  std::vector<AnalyticsEvent> out;
  for (const Row& r : oldest(limit))
    if (auto e = eventFromJson(r.text, nullptr)) out.push_back(std::move(*e));
  return out;
}

}  // namespace platform
