#pragma once
// The durable preference store: one SQLite database, <dir>/prefs.sqlite3.
// - Write-through: every set that changes a value is its own committed transaction before it
//   returns (a batch is one transaction), so killing the game at any instant loses nothing
//   that was set. Sets that would store the same type and value again write nothing; gets
//   never touch SQLite.
// - WAL journal with synchronous=NORMAL: a commit is one append to the log, with no fsync.
//   A power cut (not a crash) may lose the transactions committed since the last checkpoint
//   sync (flush() forces one), but never leaves a damaged database.
// - One game per data folder: open() takes an exclusive lock on <dir>/prefs.lock and fails
//   with a clear error while another store holds it. SQLite's own locks are the normal shared
//   ones, so a tool reading the file (the sqlite3 shell, a backup) never stops the game from
//   starting; a database kept busy by a writer is waited for up to a second at each step.
// - Only a file SQLite reports as corrupt or not a database is damaged: it is moved aside to
//   prefs.sqlite3.corrupt-<time>, every value still readable from it (read around the damaged
//   pages) is written into a fresh file, and the log says how many were kept.
// - Any other failure to open the file (busy past the wait, read-only, permissions, I/O, a
//   table of another shape) leaves the file exactly as it is: the store serves the values it
//   could read and keeps this session's changes in memory only (persistent() is false), and
//   the log says so. Only a folder that cannot be made or locked makes open() fail.
// - A failed write (disk full, I/O error) is logged; the value still serves this session.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace gr {

class SqlitePrefs final : public Prefs {
 public:
  // Creates `dir` when needed. nullptr when the folder cannot be made or locked, with the
  // reason in `error` (and the log): "Failed to open preferences '<dir>/prefs.sqlite3': <reason>".
  static std::unique_ptr<SqlitePrefs> open(const std::string& dir, std::string* error = nullptr);
  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  void setInt(std::string_view key, int value) override { store(key, std::int64_t{value}); }
  void setFloat(std::string_view key, float value) override { store(key, double{value}); }
  void setString(std::string_view key, std::string_view value) override { store(key, std::string(value)); }
  bool hasKey(std::string_view key) const override { return cache_.has(key); }
  void deleteKey(std::string_view key) override;
  void deleteAll() override;
  std::vector<std::string> keys() const override { return cache_.keys(); }
  void flush() override;
  void close() override;

  const std::string& path() const { return path_; }
  // False once the file is not written any more: it could not be used at open, or close() ran.
  bool persistent() const { return db_ != nullptr; }
  // SQL statements that wrote (sets, deletes); tests check that unchanged sets write nothing.
  std::uint64_t writeCount() const { return writeCount_; }

 protected:
  int readInt(std::string_view key, int defaultValue) const override { return cache_.getInt(key, defaultValue); }
  float readFloat(std::string_view key, float defaultValue) const override {
    return cache_.getFloat(key, defaultValue);
  }
  std::string readString(std::string_view key, std::string_view defaultValue) const override {
    return cache_.getString(key, defaultValue);
  }
  void applyBatch(const PrefsBatch& batch) override;

 private:
  enum class Connect { Ok, Unusable, Failed };

  SqlitePrefs(std::string path, int lockFd);
  bool start(std::string* reason);
  Connect connect(std::string* reason);
  int findTable(bool* exists);  // these return SQLite result codes
  int configure(std::string* reason);
  int loadAll();
  void salvage();
  bool prepareStatements(std::string* reason);
  bool writeBack(std::string* reason);
  bool moveAside(std::string* aside, std::string* reason);
  bool startAfresh(std::string* reason);
  void keepInMemory(const std::string& reason, const std::string& file = "left the file as it is");
  void disconnect();

  void store(std::string_view key, PrefValue value);
  bool run(sqlite3_stmt* statement, std::string_view operation, std::string_view key);
  int step(sqlite3_stmt* statement, std::string* problem);
  bool usable(std::string_view key);

  std::string path_;
  int lockFd_ = -1;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* removeAll_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  PrefsCache cache_;
  std::uint64_t writeCount_ = 0;
  bool reportedClosed_ = false;
};

}  // namespace gr
