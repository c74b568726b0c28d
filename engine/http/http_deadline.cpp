/*
 * Interrupts exchanges that run past their deadline. watch() files a stop call under a ticket, the
 * thread in run() sleeps until the nearest deadline and then repeats that call, and release()
 * removes the entry and reports whether it had expired. One mutex guards all of it.
 */
#include "engine/http/http_deadline.h"

#include <algorithm>

namespace gr {

namespace {
constexpr auto kRetryStop = std::chrono::milliseconds(5);
}

HttpDeadlines::~HttpDeadlines() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

HttpDeadlines::Clock::time_point HttpDeadlines::deadlineFor(double timeoutSeconds) {
  const double seconds = std::max(0.0, timeoutSeconds) * kDeadlineFactor;
  // A timeout of 30 s gives a deadline 60 s from now.
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

std::uint64_t HttpDeadlines::watch(Clock::time_point deadline, std::function<void()> stop) {
  std::uint64_t ticket;
  {
    std::lock_guard lock(mutex_);
    ticket = next_++;
    watched_.emplace(ticket, Watched{deadline, std::move(stop)});
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  // Wakes the thread to recompute its sleep, as this deadline may be earlier than the one it waits
  // for.
  changed_.notify_all();
  return ticket;
}

bool HttpDeadlines::release(std::uint64_t ticket) {
  // run() holds this mutex while calling stop, so release() waits for a call in progress and none
  // can follow it.
  std::lock_guard lock(mutex_);
  const auto it = watched_.find(ticket);
  if (it == watched_.end()) return false;
  const bool expired = it->second.expired;
  watched_.erase(it);
  return expired;
}

void HttpDeadlines::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    const Clock::time_point now = Clock::now();
    Clock::time_point wakeAt = Clock::time_point::max();
    for (auto& [ticket, w] : watched_) {
      if (!w.expired && w.deadline <= now) w.expired = true;
      if (w.expired) {
        // Runs under the mutex, so a stop function must not call watch() or release().
        w.stop();
        wakeAt = std::min(wakeAt, now + kRetryStop);
      } else {
        wakeAt = std::min(wakeAt, w.deadline);
      }
    }
    if (wakeAt == Clock::time_point::max())
      changed_.wait(lock);
    else
      changed_.wait_until(lock, wakeAt);
  }
}

}  // namespace gr
