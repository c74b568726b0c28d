/*
 * A mutex guards the pending list; drain() swaps it out first, so jobs run with the lock released
 * and may call post().
 */
#include "engine/core/job_queue.h"

namespace gr {

void JobQueue::post(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  jobs_.push_back(std::move(job));
}

void JobQueue::drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(jobs_);
  }
  for (auto& job : batch) job();
}

bool JobQueue::empty() const {
  std::lock_guard lock(mutex_);
  return jobs_.empty();
}

}  // namespace gr
