/*
 * Posts queued events to the collector from a worker thread. run sleeps until it is woken and not
 * paused, waits out the interval or back-off, and calls uploadOnce, which sends the oldest batch
 * and removes only the ids the collector acknowledged; the rest stay for a later batch. mutex_
 * guards the flags and the stats and is not held during an upload. The queue is held by reference
 * and must outlive the uploader.
 */
#include "platform/analytics/event_uploader.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/http/http_deadline.h"
#include "engine/http/url.h"
#include "platform/analytics/event_json.h"
#include "platform/analytics/event_queue.h"

namespace platform {

using Clock = std::chrono::steady_clock;

namespace {
std::chrono::steady_clock::duration seconds(double s) {
  // A negative time counts as zero, so the next upload is due at once.
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, s)));
}
}  // namespace

// The HTTP client lives on the worker; stop() may be called from the destructor's thread.
struct EventUploader::Client {
  std::string target;
  std::unique_ptr<httplib::Client> http;
  gr::HttpDeadlines deadlines;
};

EventUploader::EventUploader(EventQueue& queue, Options options) : queue_(queue), options_(std::move(options)) {
  std::string reason;
  const auto url = gr::parseUrl(options_.url, &reason);
  // With an unusable URL there is neither client nor thread: wake and setPaused just set flags,
  // and the destructor has nothing to stop.
  if (!url) {
    gr::log::error("analytics", "Failed to start uploading to '" + options_.url + "': " + reason);
    return;
  }
  client_ = std::make_unique<Client>();
  client_->target = url->target;
  client_->http = std::make_unique<httplib::Client>(url->origin());
  const auto timeout = std::chrono::duration<double>(options_.timeoutSeconds);
  client_->http->set_connection_timeout(std::chrono::duration_cast<std::chrono::microseconds>(timeout));
  client_->http->set_read_timeout(std::chrono::duration_cast<std::chrono::microseconds>(timeout));
  client_->http->set_write_timeout(std::chrono::duration_cast<std::chrono::microseconds>(timeout));
  client_->http->set_keep_alive(true);
  // Started last, because run needs the finished client. finished_ tells the destructor when it
  // can stop interrupting.
  thread_ = std::thread([this] {
    run();
    finished_ = true;
  });
}

EventUploader::~EventUploader() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the worker cannot miss it between testing its condition and going to
    // sleep.
    stop_ = true;
  }
  changed_.notify_all();
  // An upload may start just after a stop() call; keep interrupting until the worker is out.
  while (thread_.joinable() && !finished_.load()) {
    client_->http->stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (thread_.joinable()) thread_.join();
}

void EventUploader::wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  changed_.notify_all();
}

void EventUploader::setPaused(bool paused) {
  {
    std::lock_guard lock(mutex_);
    paused_ = paused;
    // Resuming also wakes the worker, so events gathered during the pause need no further call.
    if (!paused) woken_ = true;
  }
  changed_.notify_all();
}

EventUploader::Stats EventUploader::stats() const {
  std::lock_guard lock(mutex_);
  return stats_;
}

void EventUploader::run() {
  Clock::time_point nextAllowed = Clock::now();
  double backoff = 0.0;
  std::unique_lock lock(mutex_);
  while (!stop_) {
    changed_.wait(lock, [this] { return stop_ || (woken_ && !paused_); });
    if (stop_) break;
    // Waits out the back-off or the interval; a stop ends the wait at once.
    if (changed_.wait_until(lock, nextAllowed, [this] { return stop_; })) break;
    // A pause may have begun during the timed wait. woken_ stays set, so the upload follows once
    // the pause ends.
    if (paused_) continue;
    woken_ = false;
    lock.unlock();
    const std::size_t before = queue_.size();
    // An empty queue counts as success: no request is made and the back-off is cleared.
    const bool acked = before == 0 || uploadOnce();
    lock.lock();
    if (acked) {
      backoff = 0.0;
      stats_.nextRetrySeconds = 0.0;
      const bool more = queue_.size() > 0;
      // A full batch goes on at once; a partial one waits for the interval.
      if (more) woken_ = true;
      // With a batch size of 200 and everything acknowledged, 450 events go as 200, 200 and 50
      // without a pause; the interval starts after the 50, where before is below the batch size.
      nextAllowed =
          Clock::now() + (before >= options_.batchSize ? Clock::duration::zero() : seconds(options_.intervalSeconds));
    } else {
      // With a base of 1 and a maximum of 300 the waits are 1, 2, 4 and so on to 256, then 300.
      // The first wait is the base itself, whatever the maximum.
      backoff = backoff == 0.0 ? options_.retryBaseSeconds : std::min(options_.retryMaxSeconds, backoff * 2.0);
      stats_.nextRetrySeconds = backoff;
      nextAllowed = Clock::now() + seconds(backoff);
      woken_ = true;
    }
  }
}

bool EventUploader::uploadOnce() {
  const std::vector<EventQueue::Row> rows = queue_.oldest(options_.batchSize);
  if (rows.empty()) return true;
  std::vector<std::string> texts;
  texts.reserve(rows.size());
  for (const auto& r : rows) texts.push_back(r.text);
  const std::string body = batchBody(texts);

  std::string failure;
  std::vector<std::string> ids;
  httplib::Request req;
  req.method = "POST";
  req.path = client_->target;
  req.body = body;
  req.set_header("Content-Type", "application/json");
  std::string answer;
  bool tooLarge = false;
  req.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
    // Checked before appending, so the answer never grows past the limit. Returning false makes
    // the client abandon the transfer.
    tooLarge = answer.size() + length > options_.maxAnswerBytes;
    if (!tooLarge) answer.append(data, length);
    return !tooLarge;
  };
  httplib::Response res;
  httplib::Error error = httplib::Error::Success;
  // The read timeout covers single reads, so a slowly trickling answer could outlast it. The watch
  // limits the whole exchange by stopping the client.
  const std::uint64_t watch = client_->deadlines.watch(gr::HttpDeadlines::deadlineFor(options_.timeoutSeconds),
                                                       [this] { client_->http->stop(); });
  const bool sent = client_->http->send(req, res, error);
  const bool late = client_->deadlines.release(watch);
  // An oversized answer and a passed deadline can both make send fail as well, so they are tested
  // first to report the real cause.
  if (tooLarge) {
    failure = "the answer is larger than " + std::to_string(options_.maxAnswerBytes) + " bytes";
  } else if (late) {
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g s", options_.timeoutSeconds * gr::HttpDeadlines::kDeadlineFactor);
    failure = std::string("no complete answer within ") + limit;
  } else if (!sent) {
    failure = httplib::to_string(error);
  } else if (res.status < 200 || res.status >= 300) {
    failure = "HTTP status " + std::to_string(res.status);
  } else if (auto acked = ackedIds(answer, &failure)) {
    // ackedIds fills in failure itself when it gives nullopt. Acknowledging only part of the batch
    // is a success.
    ids = std::move(*acked);
    if (ids.empty()) failure = "the collector acknowledged none of " + std::to_string(rows.size()) + " events";
  }
  const std::size_t removed = ids.empty() ? 0 : queue_.remove(ids);
  {
    std::lock_guard lock(mutex_);
    // Counts attempts, so failed uploads are included.
    ++stats_.batchesSent;
    stats_.acked += static_cast<std::int64_t>(removed);
    if (!failure.empty()) ++stats_.failures;
  }
  if (!failure.empty()) {
    bool stopping;
    {
      std::lock_guard lock(mutex_);
      // The destructor interrupts a running request, so a failure while stopping gets no warning,
      // though the stats still count it.
      stopping = stop_;
    }
    if (!stopping) {
      gr::log::warning("analytics", "Failed to upload " + std::to_string(rows.size()) + " events to '" + options_.url +
                                        "': " + failure + "; they stay queued");
    }
    return false;
  }
  return true;
}

}  // namespace platform
