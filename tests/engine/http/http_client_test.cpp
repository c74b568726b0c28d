/*
 * Tests the HTTP client against a real server on the loopback interface. A request goes to one of
 * the client's workers, the answer comes back as a job in the JobQueue, and the callback runs when
 * the test thread drains that queue. LocalServer plays the good, odd, slow and oversized answers,
 * and its gate lets a test hold requests open at a known point. The last two tests destroy the
 * client while requests run or an answer is already queued.
 */
#include "engine/http/http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/job_queue.h"

namespace gr {
namespace {

using namespace std::chrono_literals;

// A server on a free loopback port, with a gate that holds /slow answers until opened.
class LocalServer {
 public:
  LocalServer() {
    server_.Get("/hello", [this](const httplib::Request& req, httplib::Response& res) {
      ++helloHits;
      res.set_header("X-Seen-Test", req.get_header_value("X-Test"));
      res.set_content("hi there", "text/plain");
    });
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("X-Seen-Type", req.get_header_value("Content-Type"));
      res.set_content(req.body, "application/octet-stream");
    });
    server_.Get("/teapot", [](const httplib::Request&, httplib::Response& res) {
      res.status = 418;
      res.set_content("short and stout", "text/plain");
    });
    server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      // One byte over the client's limit.
      res.set_content(std::string(HttpClient::kMaxBodyBytes + 1, 'b'), "text/plain");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      ++waiting_;
      changed_.notify_all();
      // The 20 s limit frees the handler even if the gate stays shut.
      changed_.wait_for(lock, 20s, [this] { return open_; });
      --waiting_;
      changed_.notify_all();
      res.set_content("finally", "text/plain");
    });
    // One byte every 50 ms for as long as the gate stays shut: every read is quick, the whole is not.
    server_.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
        // 400 bytes at 50 ms each end the answer after about 20 s even with the gate shut. The
        // lock covers just the check of open_, so openGate() need not wait out the sleep.
        for (int i = 0; i < 400; ++i) {
          {
            std::lock_guard lock(mutex_);
            if (open_) break;
          }
          if (!sink.write("x", 1)) return false;
          std::this_thread::sleep_for(50ms);
        }
        sink.done();
        return true;
      });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");  // listening from here on
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LocalServer() {
    // Held handlers must be let go before the server can shut down. The wait for is_running()
    // covers a test that ends before the thread has begun to listen: stop() would then do nothing
    // and join() would wait forever.
    openGate();
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    server_.stop();
    thread_.join();
  }

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }

  void openGate() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  // Waits (bounded) until `count` /slow requests are held at the gate.
  bool waitForHeld(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 10s, [&] { return waiting_ >= count; });
  }
  int held() {
    std::lock_guard lock(mutex_);
    return waiting_;
  }

  // Atomic because server threads raise it while the test thread reads.
  std::atomic<int> helloHits{0};

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  std::mutex mutex_;
  std::condition_variable changed_;
  int waiting_ = 0;
  bool open_ = false;
};

// A loopback port with nothing listening: connecting to it is refused at once.
class ClosedPort {
 public:
  // The socket is bound but not put into listening, and stays open until the destructor so that
  // the port is not given to anyone else.
  ClosedPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    // The port is left at 0, which asks the system for a free one; getsockname() then tells which
    // it chose.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), size);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &size);
    port_ = ntohs(addr.sin_port);
  }
  ~ClosedPort() { ::close(fd_); }
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

class HttpClientTest : public ::testing::Test {
 protected:
  // The callback checks that it runs on the thread that built the fixture, so a call straight from
  // a worker fails the test.
  HttpClient::Callback collect() {
    return [this](const HttpResponse& response) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      responses.push_back(response);
    };
  }
  // Drains the queue as frames would until `count` answers arrived (bounded wait).
  bool answered(std::size_t count) {
    // Up to 10000 rounds of 1 ms, so a lost answer fails the test after roughly 10 s instead of
    // hanging it.
    for (int i = 0; i < 10'000 && responses.size() < count; ++i) {
      jobs.drain();
      if (responses.size() < count) std::this_thread::sleep_for(1ms);
    }
    return responses.size() >= count;
  }

  JobQueue jobs;
  LocalServer server;
  // Declared after jobs, so it is destroyed before the queue it was given. The pointer lets a test
  // end the client early with reset().
  std::unique_ptr<HttpClient> http = std::make_unique<HttpClient>(jobs);
  std::vector<HttpResponse> responses;
  std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(HttpClientTest, GetDeliversTheAnswerOnlyThroughTheJobQueue) {
  http->get(server.url("/hello"), {{"X-Test", "abc"}}, 5.0, collect());
  // Waits without draining: a filled queue with no response yet shows that the answer is held for
  // drain().
  for (int i = 0; i < 10'000 && jobs.empty(); ++i) std::this_thread::sleep_for(1ms);
  ASSERT_FALSE(jobs.empty());
  EXPECT_TRUE(responses.empty()) << "the callback ran outside the queue";
  jobs.drain();
  ASSERT_EQ(responses.size(), 1u);
  const HttpResponse& r = responses[0];
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "hi there");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.header("x-seen-test"), "abc");
  EXPECT_EQ(r.header("Content-Type"), "text/plain");
}

TEST_F(HttpClientTest, PostSendsTheBodyAndItsType) {
  // The zero byte near the end would cut the body short if its length were taken as for a C
  // string.
  const std::string body = std::string("{\"events\":[1,2,3]}") + std::string(100'000, ' ') + '\0' + "end";
  http->post(server.url("/echo"), body, "application/json", {}, 5.0, collect());
  ASSERT_TRUE(answered(1));
  EXPECT_TRUE(responses[0].ok) << responses[0].error;
  EXPECT_EQ(responses[0].body, body);
  EXPECT_EQ(responses[0].header("X-Seen-Type"), "application/json");
}

TEST_F(HttpClientTest, AnswersOutside2xxAreFailuresThatKeepStatusAndBody) {
  http->get(server.url("/missing"), {}, 5.0, collect());
  // Each answer is awaited before the next request, since parallel workers could finish in another
  // order and the checks go by index.
  ASSERT_TRUE(answered(1));
  http->get(server.url("/teapot"), {}, 5.0, collect());
  ASSERT_TRUE(answered(2));
  http->get(server.url("/redirect"), {}, 5.0, collect());
  ASSERT_TRUE(answered(3));

  EXPECT_FALSE(responses[0].ok);
  EXPECT_EQ(responses[0].status, 404);
  EXPECT_EQ(responses[0].error, "Failed to GET '" + server.url("/missing") + "': the server answered 404");
  EXPECT_FALSE(responses[1].ok);
  EXPECT_EQ(responses[1].status, 418);
  EXPECT_EQ(responses[1].body, "short and stout");
  EXPECT_FALSE(responses[2].ok);
  EXPECT_EQ(responses[2].status, 302);
  EXPECT_EQ(server.helloHits.load(), 0) << "a redirect was followed to another URL";
}

TEST_F(HttpClientTest, TransportFailuresAreResultsWithAReason) {
  ClosedPort closed;
  const std::string refused = "http://127.0.0.1:" + std::to_string(closed.port()) + "/x";
  const std::string tls = "https://127.0.0.1:" + std::to_string(server.port()) + "/hello";  // not a TLS server
  http->get(refused, {}, 5.0, collect());
  ASSERT_TRUE(answered(1));
  http->get(tls, {}, 5.0, collect());
  ASSERT_TRUE(answered(2));
  http->get(server.url("/big"), {}, 5.0, collect());
  ASSERT_TRUE(answered(3));

  const struct {
    std::string error;
  } expected[] = {
      {"Failed to GET '" + refused + "': cannot connect to 127.0.0.1:" + std::to_string(closed.port())},
      {"Failed to GET '" + tls + "': the TLS handshake with 127.0.0.1:" + std::to_string(server.port()) + " failed"},
      {"Failed to GET '" + server.url("/big") + "': the answer is larger than 16 MiB"},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(responses[i].ok);
    // No usable answer means status 0, even for /big, where the server did reply.
    EXPECT_EQ(responses[i].status, 0);
    EXPECT_EQ(responses[i].error, expected[i].error);
  }
}

TEST_F(HttpClientTest, BadUrlsFailThroughTheQueueToo) {
  http->get("ftp://127.0.0.1/file", {}, 5.0, collect());
  http->post("example.com/events", "x", "text/plain", {}, 5.0, collect());
  EXPECT_TRUE(responses.empty());
  // One drain without waiting is enough: both failures were queued during the calls themselves, in
  // call order.
  jobs.drain();
  ASSERT_EQ(responses.size(), 2u);
  EXPECT_EQ(responses[0].error, "Failed to GET 'ftp://127.0.0.1/file': unsupported scheme 'ftp' (only http and https)");
  EXPECT_EQ(responses[1].error, "Failed to POST 'example.com/events': not an http:// or https:// URL");
}

TEST_F(HttpClientTest, ASilentServerTimesOut) {
  http->get(server.url("/slow"), {}, 0.2, collect());
  ASSERT_TRUE(answered(1));
  EXPECT_FALSE(responses[0].ok);
  EXPECT_EQ(responses[0].status, 0);
  EXPECT_EQ(responses[0].error,
            "Failed to GET '" + server.url("/slow") + "': timed out after 0.2 s waiting for the answer");
}

TEST_F(HttpClientTest, ATricklingServerEndsAtTheOverallDeadline) {
  // A byte comes every 50 ms, well inside the 0.3 s timeout, so waiting for data does not fail.
  // The limit that ends it covers the whole exchange and is 0.6 s, twice the timeout.
  http->get(server.url("/trickle"), {}, 0.3, collect());
  ASSERT_TRUE(answered(1));
  EXPECT_FALSE(responses[0].ok);
  EXPECT_EQ(responses[0].error,
            "Failed to GET '" + server.url("/trickle") + "': the exchange took longer than its deadline of 0.6 s");
}

TEST_F(HttpClientTest, MoreRequestsThanWorkersAreAllAnswered) {
  for (int i = 0; i < 3; ++i) http->get(server.url("/slow"), {}, 10.0, collect());
  for (int i = 0; i < 3; ++i) http->get(server.url("/hello"), {}, 10.0, collect());
  // With every worker held at the gate, the remaining requests must be waiting in line. Three slow
  // requests can satisfy this only while kWorkers is at most 3.
  ASSERT_TRUE(server.waitForHeld(HttpClient::kWorkers));
  server.openGate();
  ASSERT_TRUE(answered(6));
  for (const HttpResponse& r : responses) EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(server.helloHits.load(), 3);
}

TEST_F(HttpClientTest, DestructionInterruptsRequestsAndSilencesTheirCallbacks) {
  int called = 0;
  // Two more than the workers can take, so requests in progress and requests not yet started are
  // both covered.
  for (int i = 0; i < HttpClient::kWorkers + 2; ++i) {
    http->get(server.url("/slow"), {}, 30.0, [&](const HttpResponse&) { ++called; });
  }
  ASSERT_TRUE(server.waitForHeld(HttpClient::kWorkers));
  http.reset();
  // The gate is still shut, so the handlers are still waiting on the server's side. A client that
  // waited for its answers would have come back with fewer held.
  EXPECT_EQ(server.held(), HttpClient::kWorkers) << "destruction waited for the answers";
  server.openGate();
  jobs.drain();
  EXPECT_EQ(called, 0);
}

TEST_F(HttpClientTest, AnAnswerAlreadyQueuedIsDroppedWithItsClient) {
  int called = 0;
  http->get(server.url("/hello"), {}, 5.0, [&](const HttpResponse&) { ++called; });
  for (int i = 0; i < 10'000 && jobs.empty(); ++i) std::this_thread::sleep_for(1ms);
  ASSERT_FALSE(jobs.empty());
  // The answer's job is already in the queue here. It outlives the client, so when drained it must
  // skip the callback.
  http.reset();
  jobs.drain();
  EXPECT_EQ(called, 0);
}

}  // namespace
}  // namespace gr
