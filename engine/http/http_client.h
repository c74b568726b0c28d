#pragma once
// Placeholder: HTTP off the main thread, results through the job queue.
namespace gr {
class JobQueue;
class HttpClient {
 public:
  explicit HttpClient(JobQueue& jobs) : jobs_(jobs) {}

 private:
  JobQueue& jobs_;
};
}  // namespace gr
