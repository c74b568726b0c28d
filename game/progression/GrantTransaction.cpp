/*
 * Swaps common::prefs() for a collector while a grant runs, then writes what was collected with
 * one apply. Each set passes through put(), which records it twice: in a batch, which commit()
 * hands to the store, and in a cache, which answers later reads. The constructor attaches the
 * collector, and commit() puts the earlier store back before applying the batch. That store must
 * outlive the transaction, because it is held only by a bare pointer and reference.
 */
#include "game/progression/GrantTransaction.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>

#include "engine/prefs/prefs.h"
#include "game/state/common.h"

using Ultility::common;

class GrantTransaction::Collector final : public gr::Prefs {
 public:
  explicit Collector(gr::Prefs& store) : store_(store) {}

  void setInt(std::string_view key, int value) override { put(key, std::int64_t{value}); }
  void setFloat(std::string_view key, float value) override {
    if (std::isnan(value)) {
      store_.setFloat(key, value);
      return;
    }
    put(key, double{value});
  }
  void setString(std::string_view key, std::string_view value) override { put(key, std::string(value)); }
  bool hasKey(std::string_view key) const override { return pending_.has(key) || store_.hasKey(key); }
  void deleteKey(std::string_view key) override { store_.deleteKey(key); }
  void deleteAll() override { store_.deleteAll(); }
  std::vector<std::string> keys() const override {
    std::vector<std::string> all = store_.keys();
    // Only keys the store lacks are added, so one that is both stored and pending is listed once;
    // the sort then merges the appended ones.
    for (const std::string& key : pending_.keys())
      if (!store_.hasKey(key)) all.push_back(key);
    std::sort(all.begin(), all.end());
    return all;
  }
  void flush() override { store_.flush(); }
  void close() override { store_.close(); }

  const gr::PrefsBatch& batch() const { return batch_; }

 protected:
  int readInt(std::string_view key, int fallback) const override {
    return pending_.has(key) ? pending_.getInt(key, fallback) : store_.getInt(key, fallback);
  }
  float readFloat(std::string_view key, float fallback) const override {
    return pending_.has(key) ? pending_.getFloat(key, fallback) : store_.getFloat(key, fallback);
  }
  std::string readString(std::string_view key, std::string_view fallback) const override {
    return pending_.has(key) ? pending_.getString(key, fallback) : store_.getString(key, fallback);
  }
  // A transaction opened inside this one commits here.
  void applyBatch(const gr::PrefsBatch& batch) override {
    // Replaying through put() also fills the outer cache, so reads in the outer transaction see
    // the inner one's values.
    for (const gr::PrefsBatch::Entry& entry : batch.entries()) put(entry.key, entry.value);
  }

 private:
  void put(std::string_view key, const gr::PrefValue& value) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::int64_t>)
            batch_.setInt(key, static_cast<int>(v));  // only setInt puts ints here
          else if constexpr (std::is_same_v<T, double>)
            batch_.setFloat(key, static_cast<float>(v));
          else if constexpr (std::is_same_v<T, std::string>)
            batch_.setString(key, v);
        },
        value);
    // Without the cached copy, two grants in a row would both start from the stored value: with
    // 100 stored, adding 20 and then 30 must give 150, not 130.
    pending_.set(key, value);
  }

  gr::Prefs& store_;
  gr::PrefsBatch batch_;
  gr::PrefsCache pending_;
};

GrantTransaction::GrantTransaction() : store_(common::prefs()) {
  if (!store_) return;
  collector_ = std::make_unique<Collector>(*store_);
  common::attachPrefs(collector_.get());
}

GrantTransaction::~GrantTransaction() { commit(); }

void GrantTransaction::commit() {
  if (!collector_) return;
  // A store that someone else attached in the meantime is left in place.
  if (common::prefs() == collector_.get()) common::attachPrefs(store_);
  store_->apply(collector_->batch());
  collector_.reset();
}
