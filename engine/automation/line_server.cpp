/*
 * Moves text lines from sockets and a stream to a handler and carries the answers back. A reader
 * thread runs loop(), which polls the descriptors, splits bytes into lines and queues them in the
 * inbox; serve() takes them out on the caller's thread and writes each reply to its source. The
 * mutex guards the inbox, the client table and streamEnded. start() must finish the pipe, the
 * socket and the descriptors before launching the thread, since loop() reads those without the
 * lock.
 */
#include "engine/automation/line_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace gr::automation {
namespace {

constexpr int kStream = -1;                    // the client id of the stdin/stdout pair
constexpr size_t kMaxLine = 16 * 1024 * 1024;  // a longer line is cut (and then malformed)

bool writeAll(int fd, std::string_view data, bool socket) {
  while (!data.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // could end the process. Either call may accept only part of the data, so the loop drops what
    // went out and sends the rest.
    const ssize_t n =
        socket ? ::send(fd, data.data(), data.size(), MSG_NOSIGNAL) : ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::string errnoText() { return std::strerror(errno); }

}  // namespace

struct LineServer::Impl {
  struct Inbound {
    int client;
    std::string line;
  };
  struct Client {
    int fd;
    std::string buffer;
  };

  int listenFd = -1;
  int port = -1;
  int inFd = -1;
  int outFd = -1;
  int wake[2] = {-1, -1};
  std::thread reader;

  std::mutex mutex;
  std::condition_variable arrived;
  std::deque<Inbound> inbox;
  bool streamEnded = false;
  std::map<int, Client> clients;  // fds are closed under `mutex`, so serve() never writes to a reused one
  int nextClient = 0;
  // Text after the stream's last newline; only the reader thread touches it, so reads append
  // without the lock.
  std::string streamBuffer;

  // The thread must be joined before any descriptor is closed, because it may still be polling
  // them. The byte on the wake pipe makes poll() return and loop() exit. When start() fails early
  // there is no thread to join. inFd and outFd are not closed here and remain the caller's.
  ~Impl() {
    if (reader.joinable()) {
      const char stop = 's';
      (void)!::write(wake[1], &stop, 1);
      reader.join();
    }
    for (auto& [id, c] : clients) ::close(c.fd);
    for (int fd : {listenFd, wake[0], wake[1]})
      if (fd >= 0) ::close(fd);
  }

  bool listen(int wanted, std::string* error) {
    const std::string where = "127.0.0.1:" + std::to_string(wanted);
    auto fail = [&](const std::string& reason) {
      if (error) *error = "Failed to listen on '" + where + "': " + reason;
      return false;
    };
    listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd < 0) return fail(errnoText());
    // Lets a restarted program bind the same port while connections of the previous run still
    // linger in TIME_WAIT.
    const int yes = 1;
    ::setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // loopback only: the protocol has no authentication
    addr.sin_port = htons(static_cast<uint16_t>(wanted));
    if (::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0) return fail(errnoText());
    if (::listen(listenFd, 8) < 0) return fail(errnoText());
    // For port 0 the system picks the number at bind, so the real one has to be read back for
    // port() to report.
    socklen_t len = sizeof addr;
    ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return true;
  }

  // Splits what arrived into lines; false when the source ended.
  bool readFrom(int client, int fd, std::string& buffer) {
    char chunk[65536];
    ssize_t n;
    do {
      n = ::read(fd, chunk, sizeof chunk);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<size_t>(n));
    std::lock_guard lock(mutex);
    size_t start = 0;
    // For "ab\ncd\nef" this queues "ab" and "cd"; "ef" stays in the buffer until its newline
    // arrives.
    for (size_t nl; (nl = buffer.find('\n', start)) != std::string::npos; start = nl + 1) {
      inbox.push_back({client, buffer.substr(start, nl - start)});
    }
    buffer.erase(0, start);
    // An overlong piece is queued as it stands and the buffer starts empty, which bounds memory;
    // what follows arrives as a separate line.
    if (buffer.size() > kMaxLine) inbox.push_back({client, std::exchange(buffer, {})});
    arrived.notify_all();
    return true;
  }

  void endStream() {
    std::lock_guard lock(mutex);
    // A last line without a newline still counts at the end of the stream. A TCP client's
    // unfinished line is discarded with its buffer in drop().
    if (!streamBuffer.empty()) inbox.push_back({kStream, std::exchange(streamBuffer, {})});
    streamEnded = true;
    inFd = -1;
    arrived.notify_all();
  }

  void accept() {
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    std::lock_guard lock(mutex);
    // Ids are never reused, unlike descriptors, so an answer to a queued line of a departed client
    // cannot reach a newcomer.
    clients[nextClient++] = Client{fd, {}};
  }

  void drop(int id) {
    std::lock_guard lock(mutex);
    auto it = clients.find(id);
    if (it == clients.end()) return;
    ::close(it->second.fd);
    clients.erase(it);
  }

  void loop() {
    while (true) {
      // fds and ids run in parallel: ids[i] tells whose descriptor fds[i] is, with -2 for the wake
      // pipe, -3 for the listener, -1 for the stream and 0 or more for clients. Both are rebuilt
      // each round, so accepted and dropped clients take effect at the next poll.
      std::vector<pollfd> fds{{wake[0], POLLIN, 0}};
      std::vector<int> ids{-2};
      if (listenFd >= 0) fds.push_back({listenFd, POLLIN, 0}), ids.push_back(-3);
      if (inFd >= 0) fds.push_back({inFd, POLLIN, 0}), ids.push_back(kStream);
      {
        std::lock_guard lock(mutex);
        for (auto& [id, c] : clients) fds.push_back({c.fd, POLLIN, 0}), ids.push_back(id);
      }
      if (::poll(fds.data(), fds.size(), -1) < 0) {
        if (errno == EINTR) continue;
        log::error("automation", "Failed to wait for automation input: " + errnoText());
        if (inFd >= 0) endStream();
        return;
      }
      if (fds[0].revents) return;
      for (size_t i = 1; i < fds.size(); ++i) {
        // Any event counts, including hang-up and error: the read that follows then fails or
        // returns 0, and the source is ended or dropped.
        if (!fds[i].revents) continue;
        if (ids[i] == -3)
          accept();
        else if (ids[i] == kStream) {
          if (!readFrom(kStream, inFd, streamBuffer)) endStream();
        } else {
          std::string* buffer;
          {
            // The lock covers just the lookup, as readFrom() takes the same non-recursive mutex
            // and would deadlock. The pointer stays valid afterwards because std::map does not
            // move its elements.
            std::lock_guard lock(mutex);
            buffer = &clients[ids[i]].buffer;  // only this thread adds or erases clients
          }
          if (!readFrom(ids[i], fds[i].fd, *buffer)) drop(ids[i]);
        }
      }
    }
  }

  void answer(int client, const std::string& text) {
    if (client == kStream) {
      if (!writeAll(outFd, text, false)) {
        std::lock_guard lock(mutex);
        streamEnded = true;  // nobody reads our answers any more
      }
      return;
    }
    // Held during the write so drop() cannot close the descriptor midway. An answer for a client
    // that has already left is discarded.
    std::lock_guard lock(mutex);
    auto it = clients.find(client);
    if (it != clients.end()) writeAll(it->second.fd, text, true);
  }
};

LineServer::LineServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
LineServer::~LineServer() = default;

std::unique_ptr<LineServer> LineServer::start(const Config& config, std::string* error) {
  auto impl = std::make_unique<Impl>();
  if (::pipe2(impl->wake, O_CLOEXEC) < 0) {
    if (error) *error = "Failed to start the automation reader: " + errnoText();
    return nullptr;
  }
  // On failure the Impl is destroyed here, and its destructor closes the pipe and any socket
  // already opened.
  if (config.port >= 0 && !impl->listen(config.port, error)) return nullptr;
  impl->inFd = config.inFd;
  impl->outFd = config.outFd;
  // The thread keeps a plain pointer: moving the unique_ptr leaves the Impl at its address, and
  // its destructor joins the thread before the members go away.
  Impl* raw = impl.get();
  impl->reader = std::thread([raw] { raw->loop(); });
  return std::unique_ptr<LineServer>(new LineServer(std::move(impl)));
}

int LineServer::port() const { return impl_->port; }

void LineServer::wait(int timeoutMs) {
  std::unique_lock lock(impl_->mutex);
  // The predicate returns at once if a line is already queued and ignores spurious wake-ups.
  impl_->arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [this] { return !impl_->inbox.empty() || impl_->streamEnded; });
}

bool LineServer::serve(const Handler& handler, const std::function<bool()>& stop) {
  while (!(stop && stop())) {
    Impl::Inbound next;
    {
      // Released before the handler runs, so the reader can go on queueing lines during a slow
      // command.
      std::lock_guard lock(impl_->mutex);
      if (impl_->inbox.empty()) break;
      next = std::move(impl_->inbox.front());
      impl_->inbox.pop_front();
    }
    impl_->answer(next.client, handler(next.line) + '\n');
  }
  std::lock_guard lock(impl_->mutex);
  if (!impl_->streamEnded) return true;
  // stop() may have ended the loop early. Stream lines still queued keep the result true so the
  // caller comes back for them; lines from TCP clients do not delay the end.
  for (const auto& in : impl_->inbox)
    if (in.client == kStream) return true;
  return false;
}

}  // namespace gr::automation
