#pragma once
// LineServer: carries protocol lines between a transport and the main thread.
// - Sources: a TCP socket on 127.0.0.1 only (never another address; any number of clients, each
//   answered on its own connection) and/or an open stream pair (stdin/stdout).
// - One thread reads and writes; the main thread answers between frames with serve(), in
//   arrival order. serve() only queues an answer: it never waits for a client.
// - The TCP port asks for a token: a client's first line must carry "token" with the text of
//   Config::token (`{"cmd":"hello","token":"..."}`); any other first line is answered with an
//   error naming Config::tokenFile and the connection is closed; so is a client that sends no
//   line within Config::helloTimeoutMs, or a first line over 4 KiB. At most 32 TCP clients at once (more are
//   closed at once). The stream needs no token (whoever holds our stdin started us).
// - Every client has at most Config::maxPending bytes of answers waiting; a client that lets
//   more pile up (it reads too slowly, or not at all) is dropped. The stream dropped that way
//   counts as ended. A client that sends faster than it is answered is not read from until its
//   waiting lines are under the same bound.
// - A failing accept (out of file descriptors) is retried after a back-off (50 ms doubling to
//   1 s), logged once, never in a busy loop.
// - The end of the stream (EOF on stdin) is reported, since it means quit; a TCP client leaving
//   only closes its connection.
// - The destructor sends what is still waiting (up to about 2 s), then closes everything.
#include <cstddef>
#include <cstdint>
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
    std::string token;                     // empty: TCP clients need none (tests of the transport)
    std::string tokenFile;                 // named in the error a client without the token gets
    size_t maxPending = 16 * 1024 * 1024;  // bytes of answers (and of lines) waiting per client
    int helloTimeoutMs = 10000;            // a TCP client's first line comes by then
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

  // Diagnostics: accept() calls that failed, and clients dropped for answers left unread.
  std::int64_t acceptFailures() const;
  std::int64_t droppedClients() const;

 private:
  struct Impl;
  explicit LineServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace gr::automation
