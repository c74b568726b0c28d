/*
 * Answers reads from cache_ and passes to SQLite only the changes the cache reports as real.
 * Opening takes the folder lock, connects and prepares the statements; a damaged file instead goes
 * through salvage into the cache, a move aside and a write back into a new file. A null db_ marks
 * memory-only operation: usable() then stops each write while the cache keeps working. The folder
 * lock lasts until close(), even across the disconnect between the old file and the new one.
 */
#include "engine/prefs/sqlite_prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/prefs/prefs_salvage.h"
#include "engine/prefs/sqlite_check.h"

namespace gr {
namespace {

namespace fs = std::filesystem;

// `value` has no declared type, so SQLite stores an integer, real or text just as it was bound and
// columnValue() sees the same type again.
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kRemove = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kRemoveAll = "DELETE FROM prefs";
constexpr int kBusyTimeoutMs = 1000;  // a tool writing the file may hold it for a moment

// Damage in the file itself, as SQLite reports it. Anything else (busy, disk full, permissions,
// I/O, a table another version made) is not a reason to move the player's progress aside.
bool isDamage(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }

// The lock lives on the open descriptor, not in the file's existence: a leftover prefs.lock blocks
// nobody, and closing the returned descriptor gives the folder up.
int takeLock(const std::string& path, std::string* reason) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    *reason = "cannot create the lock file '" + path + "': " + std::strerror(errno);
    return -1;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    *reason = err == EWOULDBLOCK ? std::string("another Gym Rise process is using this data folder")
                                 : "cannot lock '" + path + "': " + std::strerror(err);
    return -1;
  }
  return fd;
}

std::string timestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

// SQLITE_STATIC makes no copy, so `text` must stay alive until step() has run the statement and
// cleared its bindings.
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may have no data pointer, which SQLite would bind as NULL.
  sqlite3_bind_text(statement, index, text.data() ? text.data() : "", int(text.size()), SQLITE_STATIC);
}

void bindValue(sqlite3_stmt* statement, int index, const PrefValue& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value)) {
    sqlite3_bind_int64(statement, index, *i);
  } else if (const auto* d = std::get_if<double>(&value)) {
    sqlite3_bind_double(statement, index, *d);
  } else if (const auto* s = std::get_if<std::string>(&value)) {
    bindText(statement, index, *s);
  } else {
    sqlite3_bind_null(statement, index);  // a damaged value carried over from a moved-aside file
  }
}

// Blobs and nulls become PrefDamage instead of being skipped, so the cache is handed the key with
// a description of what was found. Written back by bindValue(), a blob therefore turns into a
// null.
PrefValue columnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return std::int64_t{sqlite3_column_int64(statement, column)};
    case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return std::string(text ? text : "", std::size_t(sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB:
      return PrefDamage{"blob of " + std::to_string(sqlite3_column_bytes(statement, column)) + " bytes"};
    default: return PrefDamage{"null"};
  }
}

}  // namespace

std::unique_ptr<SqlitePrefs> SqlitePrefs::open(const std::string& dir, std::string* error) {
  const std::string path = (fs::path(dir) / "prefs.sqlite3").string();
  auto fail = [&](const std::string& reason) -> std::unique_ptr<SqlitePrefs> {
    const std::string message = "Failed to open preferences '" + path + "': " + reason;
    log::error("prefs", message);
    if (error) *error = message;
    return nullptr;
  };
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return fail("cannot create the folder: " + ec.message());
  std::string reason;
  const int lockFd = takeLock((fs::path(dir) / "prefs.lock").string(), &reason);
  if (lockFd < 0) return fail(reason);
  std::unique_ptr<SqlitePrefs> prefs(new SqlitePrefs(path, lockFd));
  if (!prefs->start(&reason)) return fail(reason);
  return prefs;
}

SqlitePrefs::SqlitePrefs(std::string path, int lockFd) : path_(std::move(path)), lockFd_(lockFd) {}

SqlitePrefs::~SqlitePrefs() { close(); }

// Only Unusable leads to salvage. Statements that fail to prepare after a good connect, as the
// upsert does when `key` has no unique constraint, leave the file in place and the store in
// memory.
bool SqlitePrefs::start(std::string* reason) {
  const Connect result = connect(reason);
  if (result == Connect::Ok && prepareStatements(reason)) return true;
  if (result != Connect::Unusable) {
    keepInMemory(*reason);
    return true;
  }
  // Salvage needs the damaged connection still open; the disconnect has to come before the rename,
  // so SQLite holds no handle on the files being moved.
  salvage();
  const std::size_t kept = cache_.size();
  // Copied because moveAside() may append to `reason` and startAfresh() clears it.
  const std::string damage = *reason;
  disconnect();
  std::string aside;
  if (!moveAside(&aside, reason)) {
    keepInMemory(*reason);
    return true;
  }
  log::error("prefs", "Failed to open preferences '" + path_ + "': " + damage + "; moved it to '" + aside +
                          "' and starting afresh with the " + std::to_string(kept) + " values it still had");
  if (!startAfresh(reason)) keepInMemory("cannot start afresh: " + *reason, "the damaged file stays moved aside");
  return true;
}

// The new file has no prefs table, so connect() skips loadAll() and the salvaged cache stays as it
// was; writeBack() comes last because it uses upsert_.
bool SqlitePrefs::startAfresh(std::string* reason) {
  return connect(reason) == Connect::Ok && prepareStatements(reason) && writeBack(reason);
}

// What was read serves this session; nothing more is written.
void SqlitePrefs::keepInMemory(const std::string& reason, const std::string& file) {
  disconnect();
  reportedClosed_ = true;
  log::error("prefs", "Failed to open preferences '" + path_ + "': " + reason + "; " + file +
                          ", and this session's changes are kept in memory only (they will not be saved)");
}

void SqlitePrefs::salvage() {
  if (!db_) return;
  // loadAll() may have stored some rows before it hit the damage; salvage starts from nothing.
  cache_.clear();
  salvagePrefs(db_, [this](sqlite3_stmt* row) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    cache_.set(std::string_view(key ? key : "", std::size_t(sqlite3_column_bytes(row, 0))), columnValue(row, 1));
  });
}

// Each step runs only while rc is SQLITE_OK, so the first error code skips the rest and reaches
// the classification at the end. An Unusable result leaves db_ open for salvage().
SqlitePrefs::Connect SqlitePrefs::connect(std::string* reason) {
  reason->clear();
  int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    // Extended codes carry detail in the higher bits, which isDamage() masks off:
    // SQLITE_CORRUPT_INDEX is 779, and 779 & 0xff is 11, SQLITE_CORRUPT.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Small pages (new files only) make each commit's log append small: values are mostly short.
    rc = sqlite3_exec(db_, "PRAGMA page_size=1024", nullptr, nullptr, nullptr);
  }
  // Everything is read before anything is written, so a file this store cannot use is left
  // exactly as it was (not even switched to the write-ahead log).
  bool exists = false;
  if (rc == SQLITE_OK) rc = findTable(&exists);
  // Loading comes before the checks below, so a file that turns out read-only still has its values
  // in the cache for this session.
  if (rc == SQLITE_OK && exists) rc = loadAll();
  if (rc == SQLITE_OK && exists) rc = sqliteQuickCheck(db_, reason);
  if (rc == SQLITE_OK && sqlite3_db_readonly(db_, "main") == 1) {
    *reason = "the file is read-only";
    return Connect::Failed;
  }
  if (rc == SQLITE_OK) rc = configure(reason);
  if (rc == SQLITE_OK && !exists) rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return Connect::Ok;
  // A reason set by the quick check or configure() wins, since SQLite's own message knows nothing
  // of those verdicts.
  if (reason->empty()) *reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  return isDamage(rc) ? Connect::Unusable : Connect::Failed;
}

int SqlitePrefs::findTable(bool* exists) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_schema WHERE name = 'prefs'", -1, &statement, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  *exists = rc == SQLITE_ROW;
  sqlite3_finalize(statement);
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int SqlitePrefs::configure(std::string* reason) {
  // SQLite's locks stay the normal shared ones: the folder lock keeps a second game out, and a
  // tool reading the file must not keep the game from starting.
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &statement, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    rc = SQLITE_OK;
    if (!mode || std::strcmp(mode, "wal") != 0) {
      *reason = "cannot use a write-ahead log here (journal mode stays '" + std::string(mode ? mode : "?") + "')";
      // Not a damage code, so connect() returns Failed and the file is not moved aside.
      rc = SQLITE_CANTOPEN;
    }
  }
  sqlite3_finalize(statement);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  return rc;
}

int SqlitePrefs::loadAll() {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &statement, nullptr);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW) break;
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    if (key)
      cache_.set(std::string_view(key, std::size_t(sqlite3_column_bytes(statement, 0))), columnValue(statement, 1));
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool SqlitePrefs::prepareStatements(std::string* reason) {
  for (auto [sql, statement] : {std::pair{kUpsert, &upsert_},
                                {kRemove, &remove_},
                                {kRemoveAll, &removeAll_},
                                {"BEGIN IMMEDIATE", &begin_},
                                {"COMMIT", &commit_},
                                {"ROLLBACK", &rollback_}}) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) {
      *reason = sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

// One transaction, so the new file gets all the kept values or none. Each goes through run(), so
// they count in writeCount().
bool SqlitePrefs::writeBack(std::string* reason) {
  if (cache_.size() == 0) return true;
  sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
  for (const std::string& key : cache_.keys()) {
    bindText(upsert_, 1, key);
    bindValue(upsert_, 2, *cache_.find(key));
    if (!run(upsert_, "save", key)) {
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      *reason = "cannot write the values kept from the damaged file";
      return false;
    }
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  *reason = sqlite3_errmsg(db_);
  return false;
}

// A name already taken gets a number: base, then base-1, base-2. On failure the cause is added to
// the damage text already in `reason`, so the log shows both.
bool SqlitePrefs::moveAside(std::string* aside, std::string* reason) {
  const std::string base = path_ + ".corrupt-" + timestamp();
  *aside = base;
  std::error_code ec;
  for (int n = 1; fs::exists(*aside, ec); ++n) *aside = base + "-" + std::to_string(n);
  fs::rename(path_, *aside, ec);
  // A log left beside the old file would be replayed into the new one: it must go with it.
  if (!ec && fs::exists(path_ + "-wal")) fs::rename(path_ + "-wal", *aside + "-wal", ec);
  if (!ec) fs::remove(path_ + "-shm", ec);
  if (ec) *reason += "; cannot move it aside: " + ec.message();
  return !ec;
}

// Statements go first: sqlite3_close() refuses a connection that still has some and would leave it
// open. The pointers are nulled so a repeat call does nothing, and the folder lock is untouched.
void SqlitePrefs::disconnect() {
  for (sqlite3_stmt** statement : {&upsert_, &remove_, &removeAll_, &begin_, &commit_, &rollback_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// The database closes before the lock is released, so the next game to take the folder never meets
// this connection.
void SqlitePrefs::close() {
  disconnect();
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

// The cache changes first and decides whether there is anything to write. `stored` points into the
// cache, so the bound text stays valid through run(); outside a transaction the statement commits
// by itself.
void SqlitePrefs::store(std::string_view key, PrefValue value) {
  const PrefValue* stored = cache_.set(key, std::move(value));
  if (!stored || !usable(key)) return;
  bindText(upsert_, 1, key);
  bindValue(upsert_, 2, *stored);
  run(upsert_, "save", key);
}

void SqlitePrefs::deleteKey(std::string_view key) {
  if (!cache_.erase(key) || !usable(key)) return;
  bindText(remove_, 1, key);
  run(remove_, "delete", key);
}

void SqlitePrefs::deleteAll() {
  if (!cache_.clear() || !usable("every key")) return;
  run(removeAll_, "delete", "every key");
}

void SqlitePrefs::flush() {
  if (!db_) return;
  // A passive checkpoint does not wait for readers or writers; log content a reader still needs is
  // left for a later one.
  if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK) {
    log::error("prefs", "Failed to flush preferences '" + path_ + "': " + sqlite3_errmsg(db_));
  }
}

// Called after the cache has changed, so false cancels only the file write. The loss is logged
// once, not for each set.
bool SqlitePrefs::usable(std::string_view key) {
  if (db_) return true;
  if (!reportedClosed_) {
    reportedClosed_ = true;
    log::error("prefs", "Failed to save '" + std::string(key) + "' to '" + path_ +
                            "': the store is closed; changes from now on are kept in memory only");
  }
  return false;
}

bool SqlitePrefs::run(sqlite3_stmt* statement, std::string_view operation, std::string_view key) {
  ++writeCount_;
  std::string problem;
  if (step(statement, &problem) == SQLITE_DONE) return true;
  log::error("prefs",
             "Failed to " + std::string(operation) + " '" + std::string(key) + "' in '" + path_ + "': " + problem);
  return false;
}

int SqlitePrefs::step(sqlite3_stmt* statement, std::string* problem) {
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) *problem = sqlite3_errmsg(db_);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc;
}

// Only entries that changed the cache are written: a batch of three with one value already held
// runs two upserts, and a batch with no change opens no transaction. `changed` points into the
// batch, which outlives the call.
void SqlitePrefs::applyBatch(const PrefsBatch& batch) {
  std::vector<const PrefsBatch::Entry*> changed;
  for (const PrefsBatch::Entry& entry : batch.entries()) {
    if (cache_.set(entry.key, entry.value)) changed.push_back(&entry);
  }
  if (changed.empty() || !usable(changed.front()->key)) return;
  std::string problem;
  bool ok = step(begin_, &problem) == SQLITE_DONE;
  for (std::size_t i = 0; ok && i < changed.size(); ++i) {
    ++writeCount_;
    bindText(upsert_, 1, changed[i]->key);
    bindValue(upsert_, 2, changed[i]->value);
    ok = step(upsert_, &problem) == SQLITE_DONE;
  }
  if (ok) ok = step(commit_, &problem) == SQLITE_DONE;
  if (ok) return;
  // SQLite rolls back by itself after some errors, such as a full disk, and there is nothing to
  // roll back when BEGIN failed; autocommit being on shows both cases.
  if (!sqlite3_get_autocommit(db_)) {
    std::string ignored;
    step(rollback_, &ignored);
  }
  log::error("prefs", "Failed to save " + batch.keyList() + " in '" + path_ + "': " + problem +
                          "; none of them is saved (they serve this session only)");
}

}  // namespace gr
