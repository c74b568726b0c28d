/*
 * Keeps timers unsorted and fires the due ones from tick(), the only place where time advances.
 * Due timers move to a separate list before any callback runs, so callbacks can add timers without
 * disturbing the loop.
 */
#include "platform/sim_clock.h"

#include <algorithm>

namespace platform {

SimClock::TimerId SimClock::after(double seconds, std::function<void()> fn) {
  const TimerId id = next_++;
  timers_.push_back({now_ + std::max(0.0, seconds), id, std::move(fn)});
  return id;
}

void SimClock::cancel(TimerId id) {
  std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

void SimClock::tick(double dt) {
  now_ += std::max(0.0, dt);
  std::vector<Timer> due;
  for (auto it = timers_.begin(); it != timers_.end();) {
    // The margin absorbs rounding: ten ticks of 0.1 sum to just under 1.0, yet a timer for 1.0
    // fires.
    if (it->due <= now_ + 1e-9) {
      due.push_back(std::move(*it));
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(),
                   [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.id < b.id; });
  for (Timer& t : due)
    if (t.fn) t.fn();
}

}  // namespace platform
