#pragma once
// LineServer: carries protocol lines between a transport and the main thread.
// - Sources: a TCP socket on 127.0.0.1 only (never another address; any number of clients, each
//   answered on its own connection) and/or an open stream pair (stdin/stdout).
// - A thread reads; the main thread answers between frames with serve(), in arrival order.
// - The end of the stream (EOF on stdin) is reported, since it means quit; a TCP client leaving
//   only closes its connection.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace gr::automation {

class LineServer {
 public:
  struct Config {
    int port = -1;  // < 0: no socket; 0: any free port (tests)
    int inFd = -1;  // < 0: no stream
    int outFd = -1;
  };
  using Handler = std::function<std::string(std::string_view line)>;

  // nullptr with "Failed to listen on '127.0.0.1:N': <reason>" in `error`.
  static std::unique_ptr<LineServer> start(const Config& config, std::string* error);
  ~LineServer();
  LineServer(const LineServer&) = delete;
  LineServer& operator=(const LineServer&) = delete;

  int port() const;
  // Blocks until a line waits, the stream ended, or `timeoutMs` passed.
  void wait(int timeoutMs);
  // Answers waiting lines with handler(line) until `stop()` holds or none is left.
  // False once the stream has ended (or its reader is gone) and every line of it was answered.
  bool serve(const Handler& handler, const std::function<bool()>& stop = {});

 private:
  struct Impl;
  explicit LineServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace gr::automation
