#pragma once
// RecordingPrefs: a store in front of another (its own memory store unless one is given) that
// records how each value reached it, for tests of what must be saved together.
// - `singles` holds the key of each lone set, `batches` the keys of each batch, `writes` both in
//   order ("set <key>", "batch <key> <key>...").
// - written(keys) runs after each write has reached the store behind: a subclass can look at the
//   store as a kill at that moment would leave it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/prefs.h"

namespace gr::test {

class RecordingPrefs : public gr::Prefs {
 public:
  RecordingPrefs() : inner_(own_) {}
  explicit RecordingPrefs(gr::Prefs& inner) : inner_(inner) {}

  std::vector<std::string> singles;
  std::vector<std::vector<std::string>> batches;
  std::vector<std::string> writes;

  gr::Prefs& inner() { return inner_; }

  void setInt(std::string_view key, int value) override { inner_.setInt(key, value), single(key); }
  void setFloat(std::string_view key, float value) override { inner_.setFloat(key, value), single(key); }
  void setString(std::string_view key, std::string_view value) override { inner_.setString(key, value), single(key); }
  bool hasKey(std::string_view key) const override { return inner_.hasKey(key); }
  void deleteKey(std::string_view key) override { inner_.deleteKey(key); }
  void deleteAll() override { inner_.deleteAll(); }
  std::vector<std::string> keys() const override { return inner_.keys(); }
  void flush() override {}
  void close() override {}

 protected:
  virtual void written(const std::vector<std::string>& /*keys*/) {}

  int readInt(std::string_view key, int fallback) const override { return inner_.getInt(key, fallback); }
  float readFloat(std::string_view key, float fallback) const override { return inner_.getFloat(key, fallback); }
  std::string readString(std::string_view key, std::string_view fallback) const override {
    return inner_.getString(key, fallback);
  }
  void applyBatch(const gr::PrefsBatch& batch) override {
    inner_.apply(batch);
    std::vector<std::string> keys;
    std::string line = "batch";
    for (const auto& entry : batch.entries()) keys.push_back(entry.key), line += " " + entry.key;
    writes.push_back(line);
    batches.push_back(keys);
    written(keys);
  }

 private:
  void single(std::string_view key) {
    singles.emplace_back(key);
    writes.push_back("set " + std::string(key));
    written({std::string(key)});
  }

  gr::MemoryPrefs own_;
  gr::Prefs& inner_;
};

}  // namespace gr::test
