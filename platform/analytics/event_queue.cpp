/*
 * Keeps events in a SQLite table and writes them there on its own thread. append puts a batch in
 * incoming_; writeLoop takes everything waiting and store commits it in one transaction, while
 * oldest, remove and clear share the connection under mutex_. handedIn_ and tried_ count batches,
 * which is how flush knows that the writer has caught up. stored_ mirrors the rows in the file and
 * count_ adds what is still waiting, so size needs no query.
 */
#include "platform/analytics/event_queue.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "engine/core/log.h"
#include "engine/prefs/sqlite_check.h"
#include "platform/analytics/event_json.h"

namespace platform {
namespace {

// seq follows the order of insertion and decides what is uploaded and dropped first. UNIQUE on id
// lets store ignore an event the file already has.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events(seq INTEGER PRIMARY KEY, id TEXT NOT NULL UNIQUE, "
    "body TEXT NOT NULL)";
constexpr int kBusyTimeoutMs = 2000;

}  // namespace

// One prepared statement, finalized on every path.
class EventQueue::Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    // A failed prepare leaves a null statement, so callers test the object before they bind or
    // step.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  explicit operator bool() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }
  void bind(int i, const std::string& text) {
    // SQLite makes its own copy of the text, so a temporary may be passed, as store does with the
    // JSON.
    sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void bind(int i, long long v) { sqlite3_bind_int64(stmt_, i, v); }
  int step() { return sqlite3_step(stmt_); }
  // Needed between two runs of one statement: SQLite refuses a bind on a statement that was
  // stepped and not reset.
  void reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  std::string text(int col) const {
    // The text is fetched before its length, so that the byte count is that of the UTF-8 form.
    // NULL reads as an empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
  }
  const char* error() const { return sqlite3_errmsg(db_); }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

namespace {

// Decides whether open may move the file aside. The low byte is the primary code, so extended
// codes match too: SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11, SQLITE_CORRUPT. A busy file
// or a full disk is not damage.
bool isDamage(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:  // an "events" table of another shape
      return true;
    default: return false;
  }
}

// A free name beside the queue: an earlier damaged file is evidence too, never overwritten.
std::string asideName(const std::string& path) {
  std::error_code ec;
  std::string aside = path + ".damaged";
  for (int n = 1; std::filesystem::exists(aside, ec); ++n) aside = path + ".damaged-" + std::to_string(n);
  return aside;
}

// Opens and prepares the file; the SQLite code of the first failing step, or SQLITE_OK.
int openDb(const std::string& file, sqlite3** out, std::string* reason) {
  sqlite3* db = nullptr;
  // NOMUTEX means SQLite does not serialize calls on this connection; while the writer runs,
  // mutex_ has to.
  int rc =
      sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // Runs a step only while rc is still OK, so the first failure is the one returned.
  auto step = [&](const char* sql) {
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  };
  if (rc == SQLITE_OK) sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // One connection serves both threads and the data folder belongs to one game process: an
  // exclusive lock spares two lock calls per commit (and the shared-memory index).
  step("PRAGMA locking_mode=EXCLUSIVE");
  // Comes after the locking mode: SQLite does without the shared-memory index only if the lock is
  // exclusive before the first access in WAL mode.
  step("PRAGMA journal_mode=WAL");
  step("PRAGMA synchronous=NORMAL");  // WAL + NORMAL: durable through a crash of the process
  step(kSchema);
  // A table of the expected name but another shape shows up only when it is used.
  step("SELECT seq, id, body FROM events LIMIT 0");
  if (rc == SQLITE_OK) rc = gr::sqliteQuickCheck(db, reason);
  if (rc != SQLITE_OK) {
    if (reason->empty()) *reason = db ? sqlite3_errmsg(db) : "out of memory";
    // SQLite can hand back a connection even when opening fails, so it is closed here, after its
    // message has been copied.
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
  // Only damage to a real file earns a second try with a new one. Any other failure is returned
  // and leaves the file where it is.
  if (rc != SQLITE_OK && !path.empty() && isDamage(rc)) {
    const std::string aside = asideName(path);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    // The log belongs to the damaged file: replayed into the new one it would bring the damage back.
    if (std::filesystem::exists(path + "-wal", ec)) std::filesystem::rename(path + "-wal", aside + "-wal", ec);
    std::filesystem::remove(path + "-shm", ec);
    gr::log::error("analytics", "Failed to open event queue '" + path + "': " + reason + "; moved it to '" + aside +
                                    "' and started an empty queue");
    // openDb takes SQLite's message only when the reason is empty, so the first one must not
    // linger.
    reason.clear();
    rc = openDb(file, &db, &reason);
  }
  if (rc != SQLITE_OK) {
    if (error) *error = "Failed to open event queue '" + file + "': " + reason;
    return nullptr;
  }
  auto queue = std::unique_ptr<EventQueue>(new EventQueue(db, path));
  // Both counts are set before the writer exists, so no lock is needed yet.
  queue->stored_ = queue->countRows();
  queue->count_ = queue->stored_;
  queue->writer_ = std::thread([q = queue.get()] { q->writeLoop(); });
  return queue;
}

EventQueue::EventQueue(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

// The writer makes a last pass over what is waiting and ends. Events that this pass cannot store
// are back in incoming_ and are reported as lost. After the join no other thread of the queue is
// left, so the locks are not taken.
EventQueue::~EventQueue() {
  {
    std::lock_guard lock(state_);
    closing_ = true;
  }
  wake_.notify_one();
  if (writer_.joinable()) writer_.join();
  if (!incoming_.empty()) {
    gr::log::error("analytics", "Failed to store " + std::to_string(incoming_.size()) + " events in '" +
                                    (path_.empty() ? std::string(":memory:") : path_) +
                                    "' before closing the queue: they are lost");
  }
  // The kept statement goes first: sqlite3_close refuses a connection that still has one.
  insert_.reset();
  sqlite3_close(db_);
}

bool EventQueue::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::size_t EventQueue::countRows() {
  Statement s(db_, "SELECT COUNT(*) FROM events");
  if (!s || s.step() != SQLITE_ROW) return 0;
  return static_cast<std::size_t>(sqlite3_column_int64(s.get(), 0));
}

long long EventQueue::append(const std::vector<AnalyticsEvent>& events, std::size_t cap) {
  if (events.empty()) return 0;
  bool wake = false;
  long long dropped = 0;
  {
    std::lock_guard lock(state_);
    incoming_.insert(incoming_.end(), events.begin(), events.end());
    cap_ = cap;
    // With 98 counted, 5 new and a cap of 100, total is 103: 3 is returned and count_ becomes 100.
    // The writer's recount later replaces this estimate.
    const std::size_t total = count_ + events.size();
    dropped = total > cap ? static_cast<long long>(total - cap) : 0;
    count_ = total - static_cast<std::size_t>(dropped);
    ++handedIn_;
    // A busy writer needs no signal, because it compares handedIn_ with tried_ again before it
    // sleeps.
    wake = writerWaiting_;
  }
  if (wake) wake_.notify_one();
  return dropped;
}

bool EventQueue::flush() {
  std::unique_lock lock(state_);
  // Fixed on entry, so batches handed in later do not prolong the wait. The result is that of the
  // writer's latest transaction, which may be a later one.
  const std::uint64_t target = handedIn_;
  written_.wait(lock, [&] { return tried_ >= target; });
  return !lastFailed_;
}

void EventQueue::writeLoop() {
  std::unique_lock lock(state_);
  while (true) {
    writerWaiting_ = true;
    wake_.wait(lock, [this] { return closing_ || handedIn_ != tried_; });
    writerWaiting_ = false;
    const bool last = closing_;
    // Read under the same lock as the batch: with handedIn_ at 7 and tried_ at 4, this pass covers
    // batches 5 to 7.
    const std::uint64_t through = handedIn_;
    std::vector<AnalyticsEvent> batch = std::move(incoming_);
    incoming_.clear();
    const std::size_t cap = cap_;
    // Released before mutex_ is taken, which keeps the lock order and lets append go on while
    // SQLite works.
    lock.unlock();

    std::unique_lock db(mutex_);
    const bool ok = batch.empty() || store(batch, cap);
    lock.lock();  // after the connection's lock, as everywhere
    if (!ok) {
      // Back in front of what came meanwhile, for the next try; never more than the cap.
      batch.insert(batch.end(), std::make_move_iterator(incoming_.begin()), std::make_move_iterator(incoming_.end()));
      // The oldest go first: 90 failed events and 30 newer ones with a cap of 100 lose the first
      // 20.
      if (batch.size() > cap_)
        batch.erase(batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(batch.size() - cap_));
      incoming_ = std::move(batch);
    }
    recount();
    db.unlock();
    // A failed batch counts as tried too, so flush does not hang. Its events then wait for the
    // next hand-in or for closing, not for a retry in a tight loop.
    tried_ = through;
    lastFailed_ = !ok;
    written_.notify_all();
    if (last) return;
  }
}

// Under the connection's lock.
bool EventQueue::store(const std::vector<AnalyticsEvent>& events, std::size_t cap) {
  // The reason arrives as a string made before ROLLBACK runs, as that call can replace the
  // connection's message.
  auto failed = [this](const std::string& why) {
    gr::log::error("analytics",
                   "Failed to store events in '" + (path_.empty() ? std::string(":memory:") : path_) + "': " + why);
    exec("ROLLBACK");
    return false;
  };
  if (!exec("BEGIN IMMEDIATE")) return failed(sqlite3_errmsg(db_));
  std::size_t added = 0;
  if (!insert_) insert_ = std::make_unique<Statement>(db_, "INSERT OR IGNORE INTO events(id, body) VALUES(?1, ?2)");
  if (!*insert_) return failed(sqlite3_errmsg(db_));
  for (const AnalyticsEvent& e : events) {
    insert_->bind(1, e.id);
    insert_->bind(2, eventToJson(e));
    const int rc = insert_->step();
    // Done before rc is tested, so that the kept statement is ready for the next batch after a
    // failure too.
    insert_->reset();
    if (rc != SQLITE_DONE) return failed(sqlite3_errmsg(db_));
    // An ignored duplicate changes no row and adds 0, so added counts new rows only.
    added += static_cast<std::size_t>(sqlite3_changes(db_));
  }
  std::size_t dropped = 0;
  // With 95 rows, 10 added and a cap of 100, the 5 lowest seq go. A batch larger than the cap
  // loses its own first events as well.
  if (stored_ + added > cap) {
    Statement prune(db_, "DELETE FROM events WHERE seq IN (SELECT seq FROM events ORDER BY seq LIMIT ?1)");
    if (!prune) return failed(sqlite3_errmsg(db_));
    prune.bind(1, static_cast<long long>(stored_ + added - cap));
    if (prune.step() != SQLITE_DONE) return failed(prune.error());
    dropped = static_cast<std::size_t>(sqlite3_changes(db_));
  }
  if (!exec("COMMIT")) return failed(sqlite3_errmsg(db_));
  // Changed only after COMMIT, so a rolled-back batch leaves the count matching the file.
  stored_ = stored_ + added - dropped;
  return true;
}

// Under both locks.
void EventQueue::recount() {
  count_ = stored_ + incoming_.size();
  // Failed events waiting beside a full file can exceed the cap until the next transaction trims
  // them. cap_ is 0 before the first append, and then nothing limits the count.
  if (cap_ > 0) count_ = std::min(cap_, count_);
}

// Under the connection's lock: rows that left the file.
void EventQueue::forget(std::size_t removed) {
  // The counts are unsigned; taking the minimum keeps them from wrapping below zero.
  stored_ -= std::min(stored_, removed);
  std::lock_guard lock(state_);
  count_ -= std::min(count_, removed);
}

std::vector<EventQueue::Row> EventQueue::oldest(std::size_t limit) {
  // Must come before mutex_ is locked: the writer needs that lock to finish the batch waited for
  // here, so the other order would deadlock.
  flush();
  std::lock_guard lock(mutex_);
  std::vector<Row> rows;
  Statement s(db_, "SELECT id, body FROM events ORDER BY seq LIMIT ?1");
  if (!s) return rows;
  s.bind(1, static_cast<long long>(limit));
  std::vector<std::string> damaged;
  while (s.step() == SQLITE_ROW) {
    Row r{s.text(0), s.text(1)};
    std::string reason;
    // Decoded only as a check; the caller gets the stored text. Unreadable rows use up the limit,
    // so the result can be shorter, or empty, with more rows behind it.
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
      if (del.step() == SQLITE_DONE) forget(static_cast<std::size_t>(sqlite3_changes(db_)));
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
      // Counts rows really deleted, so an unknown or repeated id adds nothing.
      if (del.step() == SQLITE_DONE) removed += static_cast<std::size_t>(sqlite3_changes(db_));
      del.reset();
    }
  }
  if (!exec("COMMIT")) {
    exec("ROLLBACK");
    stored_ = countRows();
    std::lock_guard state(state_);
    recount();
    return 0;
  }
  forget(removed);
  return removed;
}

std::size_t EventQueue::clear() {
  flush();  // what was handed in is in the file now, so one DELETE reaches it all
  std::lock_guard lock(mutex_);
  if (!exec("DELETE FROM events")) {
    stored_ = countRows();
    std::lock_guard state(state_);
    recount();
    return 0;
  }
  const std::size_t removed = static_cast<std::size_t>(sqlite3_changes(db_));
  stored_ = 0;
  std::lock_guard state(state_);
  // Whatever incoming_ holds by now was not touched by the DELETE and stays counted.
  recount();
  return removed;
}

std::size_t EventQueue::size() const {
  std::lock_guard lock(state_);
  return count_;
}

std::vector<AnalyticsEvent> EventQueue::peek(std::size_t limit) {
  std::vector<AnalyticsEvent> out;
  for (const Row& r : oldest(limit))
    if (auto e = eventFromJson(r.text, nullptr)) out.push_back(std::move(*e));
  return out;
}

}  // namespace platform
