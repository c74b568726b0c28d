#pragma once
// HTTP GET and POST off the main thread. The answer comes back through the job queue, so the
// callback runs on the main thread at frame step 7, never inside get() or post().
// - Worker threads (kWorkers) start with the first request.
// - Only the URL given is contacted: redirects are not followed (a 3xx is a failed answer) and
//   the URL is sent as written.
// - timeoutSeconds bounds connecting and every wait for data; the whole exchange ends by
//   HttpDeadlines::kDeadlineFactor x timeoutSeconds however the server trickles its answer
//   ("the exchange took longer than its deadline of 2 s"). 0 or less means
//   kDefaultTimeoutSeconds.
// - Answers arrive in the order they finish. Bodies over kMaxBodyBytes are failures.
// - Destruction drops what is queued, interrupts what is in flight (a connection attempt
//   in progress is waited for) and joins the workers. No callback runs after it, not even
//   one already posted to the queue.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/http/http_response.h"

namespace gr {

class JobQueue;

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  static constexpr int kWorkers = 2;
  static constexpr double kDefaultTimeoutSeconds = 30.0;
  static constexpr double kMaxTimeoutSeconds = 3600.0;
  static constexpr std::size_t kMaxBodyBytes = std::size_t{16} << 20;

  explicit HttpClient(JobQueue& jobs);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void get(const std::string& url, const HttpHeaders& headers, double timeoutSeconds, Callback callback);
  void post(const std::string& url, std::string body, const std::string& contentType, const HttpHeaders& headers,
            double timeoutSeconds, Callback callback);

 private:
  struct Request;
  struct Impl;

  void submit(Request request);

  JobQueue& jobs_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace gr
