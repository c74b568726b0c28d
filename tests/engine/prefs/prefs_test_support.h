/*
 * Both helpers tie a side effect to an object's lifetime. TempDir removes its folder with
 * everything in it, so a store inside should be destroyed first. LogRecorder redirects the log
 * into a list guarded by a mutex; its destructor clears the capture rather than restoring an
 * earlier one, so use one recorder at a time.
 */
#pragma once
// Helpers shared by the preference tests: a scratch folder and a log recorder.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace gr::test {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gr-prefs-XXXXXX").string();
    // mkdtemp replaces the X's in place, hence the writable string. On failure path_ stays empty,
    // and the destructor then removes nothing.
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    // The error_code overload keeps a filesystem error from throwing out of the destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Records the lines of one log category while alive.
class LogRecorder {
 public:
  explicit LogRecorder(std::string category) : category_(std::move(category)) {
    log::setStderr(false);
    log::setCapture([this](log::Level, std::string_view category, std::string_view message) {
      if (category != category_) return;
      std::lock_guard lock(mutex_);
      lines_.emplace_back(message);
    });
  }
  ~LogRecorder() {
    log::setCapture(nullptr);
    log::setStderr(true);
  }
  // The capture callback holds this, so a copy would record nothing itself and would end the
  // capture when destroyed.
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  // Lines that contain `needle`.
  std::size_t count(const std::string& needle) const {
    std::lock_guard lock(mutex_);
    return std::size_t(std::count_if(lines_.begin(), lines_.end(),
                                     [&](const std::string& line) { return line.find(needle) != std::string::npos; }));
  }
  void clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 private:
  std::string category_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace gr::test
