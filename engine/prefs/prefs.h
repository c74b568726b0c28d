#pragma once
// The key-value preference store the game saves its progress in.
// - Values keep their type: an int written is an int read. Reading a key as another type, or
//   a damaged stored value, returns the default and logs the key once. An int read as float
//   converts (the one harmless widening); a number stored as text is read back as text.
// - setFloat(NaN) is refused with a log line: SQLite cannot store a NaN.
// - Main thread only.
// - MemoryPrefs lives here too: it is the store of every unit test and of an engine that has
//   not been given a durable one (SqlitePrefs, in sqlite_prefs.h).
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/prefs_batch.h"
#include "engine/prefs/prefs_cache.h"

namespace gr {

class Prefs {
 public:
  virtual ~Prefs() = default;

  // Getters are not virtual so that a backend cannot change their defaults.
  int getInt(std::string_view key, int defaultValue = 0) const { return readInt(key, defaultValue); }
  float getFloat(std::string_view key, float defaultValue = 0.0f) const { return readFloat(key, defaultValue); }
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const {
    return readString(key, defaultValue);
  }

  virtual void setInt(std::string_view key, int value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  virtual bool hasKey(std::string_view key) const = 0;
  virtual void deleteKey(std::string_view key) = 0;
  virtual void deleteAll() = 0;
  virtual std::vector<std::string> keys() const = 0;  // sorted; for tools

  // Sets every value of `batch` in one transaction, for writes that only make sense together
  // (coins spent and what they bought). All or nothing:
  // - a batch holding a value no store can keep (a NaN float) is refused whole, with a log line;
  // - when a durable backend fails to write it (logged), none of it is in the file, while all of
  //   it serves this session, as a failed single set does.
  // Values already stored are skipped; a batch that changes nothing writes nothing. After it
  // returns, a durable backend has committed it (a kill loses none of it).
  void apply(const PrefsBatch& batch);

  // Makes every value set so far survive a power cut too (a durable backend already keeps
  // them through a crash of the game). Call on pause and on quit.
  virtual void flush() = 0;
  // Releases the store; later gets still answer, later sets are kept in memory only.
  virtual void close() = 0;

 protected:
  virtual int readInt(std::string_view key, int defaultValue) const = 0;
  virtual float readFloat(std::string_view key, float defaultValue) const = 0;
  virtual std::string readString(std::string_view key, std::string_view defaultValue) const = 0;
  virtual void applyBatch(const PrefsBatch& batch) = 0;  // every value is storable
};

class MemoryPrefs final : public Prefs {
 public:
  void setInt(std::string_view key, int value) override { cache_.set(key, std::int64_t{value}); }
  void setFloat(std::string_view key, float value) override { cache_.set(key, double{value}); }
  void setString(std::string_view key, std::string_view value) override { cache_.set(key, std::string(value)); }
  bool hasKey(std::string_view key) const override { return cache_.has(key); }
  void deleteKey(std::string_view key) override { cache_.erase(key); }
  void deleteAll() override { cache_.clear(); }
  std::vector<std::string> keys() const override { return cache_.keys(); }
  void flush() override {}
  void close() override {}

 protected:
  int readInt(std::string_view key, int defaultValue) const override { return cache_.getInt(key, defaultValue); }
  float readFloat(std::string_view key, float defaultValue) const override {
    return cache_.getFloat(key, defaultValue);
  }
  std::string readString(std::string_view key, std::string_view defaultValue) const override {
    return cache_.getString(key, defaultValue);
  }
  void applyBatch(const PrefsBatch& batch) override {
    for (const PrefsBatch::Entry& entry : batch.entries()) cache_.set(entry.key, entry.value);
  }

 private:
  PrefsCache cache_;
};

}  // namespace gr
