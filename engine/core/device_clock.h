#pragma once
// DeviceClock: the one clock game and service code asks for the time of day. It is the real wall
// clock plus an offset, so a test or a tool can close the game, move time and reopen it, as a
// player who changes the phone's date would. Log lines and file names stay on the real clock.
// - unixSeconds() / unixTime(): wall time plus offset. Never read the system clock directly in
//   game or platform code; this is what offline income and daily resets must agree on.
// - monotonicSeconds(): steady time since the clock was made; never moved by the offset, never
//   goes back. For timeouts and throttles, not for anything stored.
// - pin(): tests fix the wall clock at a value (then the offset still applies on top of it).
// - Safe to read from any thread (services read it on their workers); set it on the main thread.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

namespace gr {

class DeviceClock {
 public:
  DeviceClock();

  double unixSeconds() const;
  int64_t unixTime() const;  // whole seconds, rounded down
  double monotonicSeconds() const;

  // The widest offset callers accept from outside (automation `clock`, --clock-offset): a century.
  static constexpr double kMaxOffset = 100.0 * 366 * 24 * 3600;

  void setOffset(double seconds) { offset_.store(seconds); }
  double offset() const { return offset_.load(); }

  void pin(std::optional<double> wallSeconds);

 private:
  std::chrono::steady_clock::time_point start_;
  std::atomic<double> offset_{0.0};
  std::atomic<bool> pinned_{false};
  std::atomic<double> pinnedWall_{0.0};
};

}  // namespace gr
