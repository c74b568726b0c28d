#pragma once
// HttpDeadlines: one thread that ends HTTP exchanges which outlive their overall deadline.
// Per-read timeouts alone let a server that trickles a byte every few seconds hold a request
// for ever; this bounds the whole exchange (connect, send, headers, every byte of the body).
// - watch() registers an exchange with the call that interrupts it; release() ends the watch
//   and says whether the deadline fired. `stop` runs on the watcher's thread, repeatedly (every
//   few milliseconds) until release(), because an interrupt before the socket exists is lost.
// - Thread-safe. The thread starts with the first watch and is joined by the destructor, which
//   must come after every release().
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace gr {

class HttpDeadlines {
 public:
  using Clock = std::chrono::steady_clock;

  HttpDeadlines() = default;
  ~HttpDeadlines();
  HttpDeadlines(const HttpDeadlines&) = delete;
  HttpDeadlines& operator=(const HttpDeadlines&) = delete;

  std::uint64_t watch(Clock::time_point deadline, std::function<void()> stop);
  bool release(std::uint64_t ticket);  // true: the deadline passed before the release

  // The deadline of an exchange whose every wait is bounded by `timeoutSeconds`.
  static Clock::time_point deadlineFor(double timeoutSeconds);
  static constexpr double kDeadlineFactor = 2.0;

 private:
  struct Watched {
    Clock::time_point deadline;
    std::function<void()> stop;
    bool expired = false;
  };
  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::uint64_t, Watched> watched_;
  std::uint64_t next_ = 1;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace gr
