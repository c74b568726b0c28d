/*
 * Registers itself as the log's capture callback for its lifetime and hands logging back to stderr
 * when destroyed. The callback and the readers share one vector behind one mutex, so a line may
 * arrive from another thread while a test is searching.
 */
#pragma once
// Collects the log lines written while it lives (and keeps them off stderr).
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace gr::test {

class LogCapture {
 public:
  struct Line {
    gr::log::Level level;
    std::string category;
    std::string text;
  };

  LogCapture() {
    gr::log::setStderr(false);
    gr::log::setCapture([this](gr::log::Level level, std::string_view category, std::string_view text) {
      std::lock_guard lock(mutex_);
      lines_.push_back({level, std::string(category), std::string(text)});
    });
  }
  ~LogCapture() {
    // The callback holds this object's address, so it is removed before the vector and mutex it
    // uses are destroyed.
    gr::log::setCapture(nullptr);
    gr::log::setStderr(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // Lines containing `part`, in order.
  std::vector<std::string> matching(const std::string& part) const {
    std::vector<std::string> out;
    // lines() returns a copy taken under the lock, so the search itself runs unlocked.
    for (const Line& l : lines())
      if (l.text.find(part) != std::string::npos) out.push_back(l.text);
    return out;
  }
  bool has(const std::string& part) const { return !matching(part).empty(); }
  int count(const std::string& part) const { return static_cast<int>(matching(part).size()); }
  void clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
};

}  // namespace gr::test
