#pragma once
// SimClock: unscaled seconds and one-shot timers for the simulated outside services (ad
// networks, audio ads). Those run beside the game, so the clock keeps going while game time is
// paused; the service ticks it from its own object's update.
// - Due timers run in due order (ties: the order they were set); a timer set while timers run
//   waits for the next tick, so a report is never delivered inside the call that caused it.
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class SimClock {
 public:
  using TimerId = std::uint64_t;

  double now() const { return now_; }
  TimerId after(double seconds, std::function<void()> fn);
  void post(std::function<void()> fn) { after(0.0, std::move(fn)); }
  void cancel(TimerId id);
  void tick(double dt);
  std::size_t pending() const { return timers_.size(); }

 private:
  struct Timer {
    double due;
    TimerId id;
    std::function<void()> fn;
  };
  double now_ = 0.0;
  std::vector<Timer> timers_;
  TimerId next_ = 1;
};

}  // namespace platform
