#pragma once
// WorldTimeServer: the world-time service on a loopback port, in the test process. It answers
// GET /api/timezone/Asia/Bangkok as the test sets it: a time, any status and body, an answer
// that trickles in a byte at a time and never ends, or no answer at all (held until the test
// or the server's end lets it go). Header-only: only the binaries that use it link httplib.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace gr::test {

class WorldTimeServer {
 public:
  enum class Mode { Answer, Trickle, Hold };

  WorldTimeServer() {
    server_.Get("/api/timezone/Asia/Bangkok", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      std::unique_lock lock(mutex_);
      // Held until the test sets another answer (which this request then gives) or the end.
      changed_.wait(lock, [this] { return stopping_ || mode_ != Mode::Hold; });
      if (stopping_) {
        res.status = 503;
        return;
      }
      if (mode_ == Mode::Trickle) {
        res.set_chunked_content_provider("application/json", [this](size_t, httplib::DataSink& sink) {
          std::unique_lock wait(mutex_);
          if (changed_.wait_for(wait, std::chrono::milliseconds(50), [this] { return stopping_; })) return false;
          return sink.write(" ", 1);
        });
        return;
      }
      res.status = status_;
      res.set_content(body_, "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~WorldTimeServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server_.stop();
    thread_.join();
  }
  WorldTimeServer(const WorldTimeServer&) = delete;
  WorldTimeServer& operator=(const WorldTimeServer&) = delete;

  // "http://127.0.0.1:port": the host the game is given.
  std::string host() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // A well-formed answer with this Unix time, in the service's own shape.
  void answer(std::int64_t unixtime) {
    respond(200, R"({"abbreviation":"+07","timezone":"Asia/Bangkok","utc_offset":"+07:00","unixtime":)" +
                     std::to_string(unixtime) + "}");
  }
  void respond(int status, std::string body) {
    set([&] {
      mode_ = Mode::Answer;
      status_ = status;
      body_ = std::move(body);
    });
  }
  void trickle() {
    set([&] { mode_ = Mode::Trickle; });
  }
  void hold() {
    set([&] { mode_ = Mode::Hold; });
  }

  std::atomic<int> hits{0};

 private:
  template <class F>
  void set(F&& change) {
    {
      std::lock_guard lock(mutex_);
      change();
    }
    changed_.notify_all();
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  std::mutex mutex_;
  std::condition_variable changed_;
  Mode mode_ = Mode::Answer;
  int status_ = 503;
  std::string body_;
  bool stopping_ = false;
};

}  // namespace gr::test
