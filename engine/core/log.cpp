/*
 * Formats log lines and sends them to stderr, to a file and to an optional capture function, all
 * set through one shared state guarded by a mutex. For the first two, write() drops lines below
 * the minimum level, while the capture function gets every message.
 */
#include "engine/core/log.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace gr::log {
namespace {

struct State {
  std::mutex mutex;
  Level minLevel = Level::Info;
  bool toStderr = true;
  std::FILE* file = nullptr;
  std::function<void(Level, std::string_view, std::string_view)> capture;
};

State& state() {
  static State s;
  return s;
}

constexpr char levelLetter(Level level) {
  switch (level) {
    case Level::Debug: return 'D';
    case Level::Info: return 'I';
    case Level::Warning: return 'W';
    case Level::Error: return 'E';
  }
  return '?';
}

std::string stamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  // Keeps only the time of day, in UTC: 90,061,001 ms leaves 3,661,001, printed as 01:01:01.001.
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 86'400'000;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%03d", int(ms / 3'600'000), int(ms / 60'000 % 60), int(ms / 1000 % 60),
                int(ms % 1000));
  return buf;
}

constexpr int kKeptFiles = 3;

}  // namespace

void write(Level level, std::string_view category, std::string_view message) {
  State& s = state();
  std::function<void(Level, std::string_view, std::string_view)> capture;
  {
    std::lock_guard lock(s.mutex);
    capture = s.capture;
    if (level >= s.minLevel) {
      const std::string line =
          stamp() + ' ' + levelLetter(level) + " [" + std::string(category) + "] " + std::string(message) + '\n';
      if (s.toStderr) std::fputs(line.c_str(), stderr);
      if (s.file) {
        std::fputs(line.c_str(), s.file);
        // Errors are what a crash report needs most: never leave them in a buffer.
        if (level >= Level::Warning) std::fflush(s.file);
      }
    }
  }
  // Called after the lock is released, so a capture function that logs does not deadlock on the
  // non-recursive mutex. A write() already under way may still call the old function after
  // setCapture() returns.
  if (capture) capture(level, category, message);
}

void setMinLevel(Level level) {
  std::lock_guard lock(state().mutex);
  state().minLevel = level;
}

void setStderr(bool enabled) {
  std::lock_guard lock(state().mutex);
  state().toStderr = enabled;
}

bool openFile(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dir, ec);
  const fs::path base(dir);
  // Starts with the oldest so that no file is overwritten before it has moved: with three kept, .1
  // becomes .2, replacing the previous .2, then the current file becomes .1.
  for (int i = kKeptFiles - 1; i >= 1; --i) {
    const fs::path from = i == 1 ? base / "gymrise.log" : base / ("gymrise." + std::to_string(i - 1) + ".log");
    const fs::path to = base / ("gymrise." + std::to_string(i) + ".log");
    if (fs::exists(from, ec)) fs::rename(from, to, ec);
  }
  std::lock_guard lock(state().mutex);
  if (state().file) std::fclose(state().file);
  // Mode "w" starts the file empty. On failure the pointer is null and write() skips the file.
  state().file = std::fopen((base / "gymrise.log").c_str(), "w");
  return state().file != nullptr;
}

void closeFile() {
  std::lock_guard lock(state().mutex);
  if (state().file) std::fclose(state().file);
  state().file = nullptr;
}

void flush() {
  std::lock_guard lock(state().mutex);
  if (state().file) std::fflush(state().file);
  std::fflush(stderr);
}

void setCapture(std::function<void(Level, std::string_view, std::string_view)> sink) {
  std::lock_guard lock(state().mutex);
  state().capture = std::move(sink);
}

}  // namespace gr::log
