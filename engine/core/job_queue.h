#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace gr {

// Work posted from any thread, run on the main thread at step 7 of the frame.
// Jobs posted while draining run in the next frame, so a job that posts itself cannot spin.
class JobQueue {
 public:
  void post(std::function<void()> job);
  void drain();
  bool empty() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> jobs_;
};

}  // namespace gr
