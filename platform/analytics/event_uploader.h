#pragma once
// EventUploader: a worker thread that sends the queue's oldest events to an HTTP collector.
// - Each batch is POSTed as {"events":[…]} (event_json.h). The collector answers 2xx with
//   {"ack":[ids]} naming what it stored; only those are removed from the queue. Anything else
//   (no answer, an error status, an answer without "ack", an answer over maxAnswerBytes, an
//   exchange past its deadline) is a failure: the batch stays and is
//   sent again after a back-off of base, 2x base, 4x base, ... up to the maximum. A collector
//   that stored a batch but failed to answer receives it again; the ids let it drop the copy.
// - Runs while events are queued; wake() after a commit. At most one partial batch per
//   interval; full batches go at once.
// - Destruction interrupts an upload in flight and joins the thread.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class EventQueue;

class EventUploader {
 public:
  struct Options {
    std::string url;
    std::size_t batchSize = 200;
    double intervalSeconds = 5.0;
    double retryBaseSeconds = 1.0;
    double retryMaxSeconds = 300.0;
    double timeoutSeconds = 10.0;  // every wait; the whole POST ends by twice that (http_deadline.h)
    std::size_t maxAnswerBytes = std::size_t{1} << 20;  // a longer answer is a failure, read no further
  };
  struct Stats {
    std::int64_t batchesSent = 0;   // POSTs made
    std::int64_t acked = 0;         // events the collector acknowledged
    std::int64_t failures = 0;      // POSTs that ended without an acknowledgement
    double nextRetrySeconds = 0.0;  // current back-off (0 after a success)
  };

  EventUploader(EventQueue& queue, Options options);
  ~EventUploader();
  EventUploader(const EventUploader&) = delete;
  EventUploader& operator=(const EventUploader&) = delete;

  void wake();
  // Paused: no upload starts (one in flight ends as it would); resuming sends what is queued.
  void setPaused(bool paused);
  Stats stats() const;

 private:
  struct Client;
  void run();
  bool uploadOnce();  // true: the batch was acknowledged (or there was nothing to send)

  EventQueue& queue_;
  Options options_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;
  bool woken_ = true;  // events of earlier runs are sent at start
  bool paused_ = false;
  Stats stats_;
  std::unique_ptr<Client> client_;
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

}  // namespace platform
