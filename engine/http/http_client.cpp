/*
 * Carries HTTP requests from the calling thread to workers and their answers back through the job
 * queue. submit() checks and queues a request, workerLoop() takes it, exchange() performs it with
 * a client of its own, and deliver() posts the result. One mutex guards the queue, the worker
 * list, the running clients and the stop flag; no exchange holds it while sending. Two parties may
 * interrupt a running exchange, the deadline watcher and the destructor, so exchange() withdraws
 * its client from both before that client goes away.
 */
#include "engine/http/http_client.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/job_queue.h"
#include "engine/core/log.h"
#include "engine/http/http_deadline.h"
#include "engine/http/url.h"

namespace gr {

struct HttpClient::Request {
  std::string method;
  std::string url;
  // Empty until submit() has parsed url; exchange() connects by this and keeps url for its
  // messages.
  Url target;
  std::string body;
  std::string contentType;
  HttpHeaders headers;
  double timeoutSeconds = kDefaultTimeoutSeconds;
  Callback callback;
};

struct HttpClient::Impl {
  HttpDeadlines deadlines;  // first: outlives the workers that release their watches
  std::mutex mutex;
  std::condition_variable wake;  // workers: a request or the stop
  std::condition_variable idle;  // destructor: a worker let go of its connection
  std::deque<Request> queue;
  std::vector<std::thread> workers;
  // Points at clients on the workers' stacks, so an entry is valid only between track() and
  // untrack().
  std::vector<httplib::Client*> active;
  bool stopping = false;
  // Read on the main thread by every posted answer: cleared first thing on destruction.
  std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);

  void workerLoop(JobQueue& jobs);
  HttpResponse exchange(const Request& request);
  void deliver(JobQueue& jobs, Callback callback, HttpResponse response) const;
  bool track(httplib::Client* client);
  void untrack(httplib::Client* client);
};

namespace {

using Clock = std::chrono::steady_clock;

std::string reasonFor(httplib::Error error, const Url& url, double timeoutSeconds, double elapsedSeconds) {
  const std::string where = url.host + ":" + std::to_string(url.port);
  char limit[32];
  std::snprintf(limit, sizeof limit, "%g s", timeoutSeconds);
  switch (error) {
    case httplib::Error::Connection: return "cannot connect to " + where;
    case httplib::Error::ConnectionTimeout: return "timed out connecting to " + where + " after " + limit;
    case httplib::Error::Read:
      // This httplib reports a read timeout as a plain read failure.
      if (elapsedSeconds >= timeoutSeconds) return std::string("timed out after ") + limit + " waiting for the answer";
      return "the connection broke while reading the answer";
    case httplib::Error::Write: return "the connection broke while sending the request";
    case httplib::Error::SSLConnection: return "the TLS handshake with " + where + " failed";
    case httplib::Error::SSLServerVerification: return "the certificate of " + where + " is not trusted";
    case httplib::Error::SSLLoadingCerts: return "cannot load the trusted certificates";
    case httplib::Error::Compression: return "cannot decompress the answer";
    case httplib::Error::Canceled: return "canceled";
    default: return "transport error " + httplib::to_string(error);
  }
}

// A status of 0 means no HTTP answer is being reported; exchange() overwrites it when the server
// did answer.
HttpResponse failure(const std::string& method, const std::string& url, const std::string& reason, int status = 0) {
  HttpResponse response;
  response.status = status;
  response.error = "Failed to " + method + " '" + url + "': " + reason;
  return response;
}

void configure(httplib::Client& client, double timeoutSeconds) {
  // submit() has already bounded the value to at most 3600 s, so the cast fits: 0.5 s becomes
  // 500000 microseconds.
  const auto timeout = std::chrono::microseconds(static_cast<long long>(timeoutSeconds * 1e6));
  client.set_connection_timeout(timeout);
  client.set_read_timeout(timeout);
  client.set_write_timeout(timeout);
  client.set_follow_location(false);
  client.set_url_encode(false);
  client.set_keep_alive(false);
}

}  // namespace

// Refuses once the destructor has set stopping, which covers a worker that took its request just
// before the stop. Without the refusal that exchange could begin after the queue was cleared.
bool HttpClient::Impl::track(httplib::Client* client) {
  std::lock_guard lock(mutex);
  if (stopping) return false;
  active.push_back(client);
  return true;
}

void HttpClient::Impl::untrack(httplib::Client* client) {
  {
    // The destructor calls stop() under this same mutex, so after the erase it can no longer touch
    // the client, and exchange() may let it go.
    std::lock_guard lock(mutex);
    active.erase(std::find(active.begin(), active.end(), client));
  }
  idle.notify_all();
}

void HttpClient::Impl::deliver(JobQueue& jobs, Callback callback, HttpResponse response) const {
  if (!callback) return;
  // The job holds its own share of the alive flag because it may run after the client and its Impl
  // are gone. It then finds false and drops the answer.
  jobs.post([alive = alive, callback = std::move(callback), response = std::move(response)] {
    if (alive->load()) callback(response);
  });
}

void HttpClient::Impl::workerLoop(JobQueue& jobs) {
  for (;;) {
    Request request;
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [this] { return stopping || !queue.empty(); });
      // Stopping wins over a queue that still has entries, so no further request starts.
      if (stopping) return;
      request = std::move(queue.front());
      queue.pop_front();
    }
    // Runs with the mutex released; otherwise submit() and the other worker would wait for the
    // whole exchange.
    HttpResponse response = exchange(request);
    if (!response.ok && alive->load()) log::info("http", response.error);
    deliver(jobs, std::move(request.callback), std::move(response));
  }
}

HttpResponse HttpClient::Impl::exchange(const Request& request) {
  const Url& url = request.target;
  httplib::Client client(url.origin());
  if (!client.is_valid()) {
    return failure(request.method, request.url, "this build cannot make " + url.scheme + " requests");
  }
  configure(client, request.timeoutSeconds);

  httplib::Request req;
  req.method = request.method;
  req.path = url.target;
  req.body = request.body;
  for (const auto& [name, value] : request.headers) req.headers.emplace(name, value);
  // A Content-Type or User-Agent among the caller's headers wins over the value filled in here.
  if (!request.contentType.empty() && !req.has_header("Content-Type"))
    req.set_header("Content-Type", request.contentType);
  if (!req.has_header("User-Agent")) req.set_header("User-Agent", "GymRise/" GR_VERSION);
  std::string body;
  bool tooLarge = false;
  req.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
    // Checked before appending, so the body never grows past the limit: exactly 16777216 bytes
    // pass, one more fails. Returning false makes httplib abandon the transfer.
    tooLarge = body.size() + length > kMaxBodyBytes;
    if (!tooLarge) body.append(data, length);
    return !tooLarge;
  };

  // Must come before send(), or the destructor would have no way to interrupt this exchange.
  if (!track(&client)) return failure(request.method, request.url, "canceled");
  httplib::Response res;
  httplib::Error error = httplib::Error::Success;
  bool sent = false;
  std::string thrown;
  const auto start = Clock::now();
  const std::uint64_t watch =
      deadlines.watch(HttpDeadlines::deadlineFor(request.timeoutSeconds), [&client] { client.stop(); });
  // An exception leaving the worker's thread function would end the process, and it would also
  // skip the release and untrack below, leaving both lists with a client that no longer exists.
  try {
    sent = client.send(req, res, error);
  } catch (const std::exception& e) {
    thrown = e.what();
  }
  // Has to happen while client is alive, since the watcher's stop call refers to it. Once this
  // returns, that call is neither running nor coming again.
  const bool late = deadlines.release(watch);
  untrack(&client);
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

  // The order of these checks picks the message. A stop by the watcher or a refused body also
  // makes send() fail, so the specific causes are tested before the general transport error. With
  // a timeout of 1 s, the limit printed here is 2 s.
  if (late) {
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g s", request.timeoutSeconds * HttpDeadlines::kDeadlineFactor);
    return failure(request.method, request.url, std::string("the exchange took longer than its deadline of ") + limit);
  }
  if (!thrown.empty()) return failure(request.method, request.url, "unexpected error: " + thrown);
  if (tooLarge) {
    return failure(request.method, request.url,
                   "the answer is larger than " + std::to_string(kMaxBodyBytes >> 20) + " MiB");
  }
  if (!sent) return failure(request.method, request.url, reasonFor(error, url, request.timeoutSeconds, elapsed));
  const bool ok = res.status >= 200 && res.status < 300;
  // An answer outside 200..299 gets an error text but still carries its status, headers and body.
  // A 404 gives "the server answered 404" together with the page the server sent.
  HttpResponse response =
      ok ? HttpResponse{} : failure(request.method, request.url, "the server answered " + std::to_string(res.status));
  response.ok = ok;
  response.status = res.status;
  response.body = std::move(body);
  for (const auto& [name, value] : res.headers) response.headers.emplace_back(name, value);
  return response;
}

HttpClient::HttpClient(JobQueue& jobs) : jobs_(jobs), impl_(std::make_unique<Impl>()) {}

// Clears alive first, so posted answers turn silent, then sets stopping under the mutex, so no
// worker starts another exchange. Only then does it interrupt the running ones and join.
HttpClient::~HttpClient() {
  impl_->alive->store(false);
  std::unique_lock lock(impl_->mutex);
  impl_->stopping = true;
  impl_->queue.clear();
  impl_->wake.notify_all();
  // stop() before the socket exists does nothing, so repeat it until every worker lets go.
  while (!impl_->active.empty()) {
    for (httplib::Client* client : impl_->active) client->stop();
    // The wait gives up the mutex, which untrack() needs to remove its client; the 10 ms limit
    // brings the loop back to repeat stop().
    impl_->idle.wait_for(lock, std::chrono::milliseconds(10));
  }
  // Workers need the mutex to see stopping and return, so joining while holding it would deadlock.
  lock.unlock();
  for (std::thread& worker : impl_->workers) worker.join();
}

void HttpClient::get(const std::string& url, const HttpHeaders& headers, double timeoutSeconds, Callback callback) {
  submit(Request{"GET", url, {}, {}, {}, headers, timeoutSeconds, std::move(callback)});
}

void HttpClient::post(const std::string& url, std::string body, const std::string& contentType,
                      const HttpHeaders& headers, double timeoutSeconds, Callback callback) {
  submit(Request{"POST", url, {}, std::move(body), contentType, headers, timeoutSeconds, std::move(callback)});
}

void HttpClient::submit(Request request) {
  // Written as a negation so that NaN takes the default too, along with zero and negative values.
  // The next line then cuts 7200 s, or infinity, to 3600 s.
  if (!(request.timeoutSeconds > 0)) request.timeoutSeconds = kDefaultTimeoutSeconds;
  request.timeoutSeconds = std::min(request.timeoutSeconds, kMaxTimeoutSeconds);
  std::string reason;
  std::optional<Url> url = parseUrl(request.url, &reason);
  if (!url) {
    // Still through the queue: a caller never sees its callback run inside get() or post().
    HttpResponse response = failure(request.method, request.url, reason);
    log::info("http", response.error);
    impl_->deliver(jobs_, std::move(request.callback), std::move(response));
    return;
  }
  request.target = std::move(*url);
  std::lock_guard lock(impl_->mutex);
  impl_->queue.push_back(std::move(request));
  // Each of the first kWorkers accepted requests starts a thread, even if an earlier worker is
  // idle. The request is already queued, so the new worker finds it as soon as this lock is
  // released.
  if (impl_->workers.size() < std::size_t(kWorkers)) {
    impl_->workers.emplace_back([this] { impl_->workerLoop(jobs_); });
  }
  impl_->wake.notify_one();
}

}  // namespace gr
