/*
 * Carries lines of text from TCP clients and an optional stream pair to a handler, and the answers
 * back. One I/O thread runs Impl::loop: it polls the descriptors, puts complete lines in the inbox
 * and sends what waits in each peer's out. The main thread takes lines in serve, runs the handler
 * without the lock and queues the answer. The mutex guards peers, inbox and the stop and end
 * flags. A byte in the wake pipe makes the loop plan again after an answer, freed inbox space or a
 * stop.
 */
#include "engine/automation/line_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/json_depth.h"
#include "engine/core/log.h"

namespace gr::automation {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStream = -1;                    // the peer id of the stdin/stdout pair
constexpr size_t kMaxLine = 16 * 1024 * 1024;  // a longer line is cut (and then malformed)
constexpr size_t kStreamChunk = PIPE_BUF;      // a pipe that polls writable takes this much at once
constexpr size_t kSocketChunk = 64 * 1024;
constexpr int kFirstBackoffMs = 50;
constexpr int kMaxBackoffMs = 1000;
constexpr auto kFlushTime = std::chrono::seconds(2);
// Until a client has shown the token it gets little: a short first line, soon, and few at once.
constexpr size_t kMaxHelloLine = 4096;
constexpr size_t kMaxClients = 32;

std::string errnoText(int e) { return std::strerror(e); }

// Compares in time that does not depend on where the texts differ (the length is no secret).
bool sameSecret(std::string_view given, std::string_view secret) {
  // An empty secret matches nothing. When no token is configured, accept marks clients as authed
  // and this comparison is not reached.
  if (secret.empty() || given.size() != secret.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < secret.size(); ++i) diff |= static_cast<unsigned char>(secret[i] ^ given[i]);
  return diff == 0;
}

std::optional<std::string> tokenOf(std::string_view line) {
  if (!jsonDepthWithin(line, nullptr)) return std::nullopt;
  // With exceptions off, malformed text yields a discarded value, which is not an object and so
  // ends as no token.
  const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  const auto it = j.find("token");
  if (it == j.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

// The config, listening socket, port and wake pipe are set before the thread starts and then read
// without the lock. backoffMs and acceptAgain belong to the I/O thread alone. The two counters are
// atomic because other threads read them without the lock.
struct LineServer::Impl {
  struct Inbound {
    int peer;
    std::string line;
  };
  // A TCP client (one socket both ways) or the stream (two descriptors we do not own).
  struct Peer {
    int inFd = -1;   // -1: no more reading
    int outFd = -1;  // -1: no more writing
    bool socket = false;
    std::string partial;  // the start of a line still arriving
    std::string out;      // answers not sent yet
    // Grows in splitLines and shrinks in serve; at config.maxPending or more, plan stops polling
    // the peer for input until the handler catches up.
    size_t queued = 0;    // bytes of its lines waiting in the inbox
    bool authed = false;
    Clock::time_point helloBy{};  // a client without the token by then is closed
    bool closing = false;         // refused: close once `out` is sent
    bool dropped = false;         // answers piled up: close at once
  };

  Config config;
  int listenFd = -1;
  int port = -1;
  int wake[2] = {-1, -1};
  std::thread thread;

  mutable std::mutex mutex;
  std::condition_variable arrived;
  std::deque<Inbound> inbox;
  std::map<int, Peer> peers;  // only the I/O thread adds, erases or closes
  // Ids count up and are not reused, so a late answer to a closed client finds no peer instead of
  // reaching a newer one.
  int nextPeer = 0;
  bool streamEnded = false;
  bool stopping = false;

  int backoffMs = 0;
  Clock::time_point acceptAgain{};
  std::atomic<std::int64_t> acceptFailures{0};
  std::atomic<std::int64_t> dropped{0};

  // The thread must be joined before any descriptor is closed, since it may still be polling them.
  // It first gets up to kFlushTime to send waiting answers. When start fails half way there is no
  // thread, and only the descriptors already opened are closed.
  ~Impl() {
    if (thread.joinable()) {
      {
        std::lock_guard lock(mutex);
        stopping = true;
      }
      poke();
      thread.join();
    }
    for (auto& [id, p] : peers)
      if (p.socket) ::close(p.inFd);
    for (int fd : {listenFd, wake[0], wake[1]})
      if (fd >= 0) ::close(fd);
  }

  void poke() {
    const char c = 'w';
    (void)!::write(wake[1], &c, 1);  // non-blocking: a full pipe already wakes the thread
  }

  bool listen(int wanted, std::string* error) {
    const std::string where = "127.0.0.1:" + std::to_string(wanted);
    auto fail = [&](const std::string& reason) {
      if (error) *error = "Failed to listen on '" + where + "': " + reason;
      return false;
    };
    listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd < 0) return fail(errnoText(errno));
    const int yes = 1;
    ::setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // loopback only, and a token on top
    addr.sin_port = htons(static_cast<uint16_t>(wanted));
    if (::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0) return fail(errnoText(errno));
    if (::listen(listenFd, 64) < 0) return fail(errnoText(errno));
    // Port 0 lets the system pick one, so the real number is read back.
    socklen_t len = sizeof addr;
    ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return true;
  }

  std::string refusal() const {
    const nlohmann::json answer = {
        {"ok", false},
        {"error", "this port needs the automation token: send {\"cmd\":\"hello\",\"token\":\"<the text of '" +
                      config.tokenFile + "'>\"} as the first line"}};
    return answer.dump() + '\n';
  }

  // Under the lock: answers with the refusal, then closes.
  void refuse(int id, Peer& p, const std::string& why) {
    log::warning("automation", "Refused automation client " + std::to_string(id) + ": " + why);
    p.out += refusal();
    // Stops further reading, while reap keeps the socket open until the refusal has been sent.
    p.closing = true;
    p.partial.clear();
  }

  // Under the lock: queues the complete lines of what arrived.
  void splitLines(int id, Peer& p) {
    size_t start = 0;
    for (size_t nl; (nl = p.partial.find('\n', start)) != std::string::npos; start = nl + 1) {
      std::string line = p.partial.substr(start, nl - start);
      // Only the first line is checked. Once accepted it is queued like any other, so the handler
      // sees and answers the hello too.
      if (!p.authed) {
        const std::optional<std::string> token = line.size() <= kMaxHelloLine ? tokenOf(line) : std::nullopt;
        if (!token || !sameSecret(*token, config.token)) return refuse(id, p, "no valid token");
        p.authed = true;
      }
      p.queued += line.size() + 1;
      inbox.push_back({id, std::move(line)});
    }
    p.partial.erase(0, start);
    // Catches a first line that has no newline yet, so an unknown client cannot make the buffer
    // grow up to kMaxLine.
    if (!p.authed && p.partial.size() > kMaxHelloLine) return refuse(id, p, "a first line too long for a hello");
    if (p.partial.size() > kMaxLine) {
      // The cut piece is queued as a line of its own and what follows starts another. It has no
      // newline to count, which is why serve caps its subtraction of size plus one.
      p.queued += p.partial.size();
      inbox.push_back({id, std::exchange(p.partial, {})});
    }
  }

  void readFrom(int id) {
    int fd;
    {
      std::lock_guard lock(mutex);
      // The lock is released before the read so the main thread is not held up. The descriptor and
      // the peer stay valid meanwhile, because only this thread closes or erases them.
      fd = peers.at(id).inFd;
    }
    char chunk[65536];
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
    std::lock_guard lock(mutex);
    Peer& p = peers.at(id);
    if (n <= 0) return endInput(id, p);
    p.partial.append(chunk, static_cast<size_t>(n));
    splitLines(id, p);
    arrived.notify_all();
  }

  // Under the lock. The stream's last line counts without its newline; a socket is closed.
  void endInput(int id, Peer& p) {
    if (p.socket) {
      // Answers not yet sent are lost as well, so a client must keep its sending side open until
      // it has read them all.
      p.dropped = true;  // closed at the next round, with its waiting lines
      return;
    }
    if (!p.partial.empty()) {
      p.queued += p.partial.size();
      inbox.push_back({id, std::exchange(p.partial, {})});
    }
    p.inFd = -1;
    streamEnded = true;
    arrived.notify_all();
  }

  void writeTo(int id) {
    int fd;
    bool socket;
    std::string chunk;
    {
      std::lock_guard lock(mutex);
      const Peer& p = peers.at(id);
      fd = p.outFd;
      socket = p.socket;
      // Copied so the write can run without the lock. The stream gets the smaller chunk because
      // its descriptor may block if given more than a writable pipe has room for.
      chunk = p.out.substr(0, socket ? kSocketChunk : kStreamChunk);
    }
    if (chunk.empty() || fd < 0) return;  // dropped since the poll was planned
    // MSG_NOSIGNAL turns a write to a vanished client into an error return instead of a SIGPIPE,
    // which would end the process by default.
    const ssize_t n = socket ? ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT)
                             : ::write(fd, chunk.data(), chunk.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
    std::lock_guard lock(mutex);
    Peer& p = peers.at(id);
    if (n <= 0) return endOutput(p);
    // The main thread may have appended during the write, but only at the back, so the first n
    // bytes are still the ones sent. If it cleared the buffer instead, the erase does nothing.
    p.out.erase(0, static_cast<size_t>(n));
  }

  // Under the lock: nobody reads this peer's answers any more.
  void endOutput(Peer& p) {
    p.out.clear();
    if (p.socket) {
      p.dropped = true;
      return;
    }
    p.outFd = -1;
    streamEnded = true;
    arrived.notify_all();
  }

  // Under the lock: closes peers that were dropped or refused and are done.
  void reap() {
    const auto now = Clock::now();
    for (auto it = peers.begin(); it != peers.end();) {
      Peer& p = it->second;
      // A late client is refused, not dropped, so it stays in the map until it has been sent the
      // reason.
      if (!p.authed && !p.closing && now >= p.helloBy) refuse(it->first, p, "no token in time");
      const bool done = p.dropped || (p.closing && p.out.empty());
      // The stream's entry is kept for good, as its descriptors belong to the caller.
      if (!done || !p.socket) {
        ++it;
        continue;
      }
      ::close(p.inFd);
      const int id = it->first;
      // Without this the handler would still run commands from a client that is gone.
      std::erase_if(inbox, [id](const Inbound& in) { return in.peer == id; });
      it = peers.erase(it);
    }
  }

  void accept() {
    const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      const int e = errno;
      if (e == EAGAIN || e == EWOULDBLOCK || e == EINTR || e == ECONNABORTED || e == EPROTO) return;
      // Other errors, such as running out of descriptors, can leave the connection pending and the
      // listening socket readable, so polling it again at once would spin. The waits run 50, 100,
      // 200, 400, 800 and then 1000 ms, and a success resets them.
      ++acceptFailures;
      if (backoffMs == 0)
        log::warning("automation", "Failed to accept an automation client on '127.0.0.1:" + std::to_string(port) +
                                       "': " + errnoText(e) + "; trying again in " + std::to_string(kFirstBackoffMs) +
                                       " ms, then less often");
      backoffMs = backoffMs == 0 ? kFirstBackoffMs : std::min(backoffMs * 2, kMaxBackoffMs);
      acceptAgain = Clock::now() + std::chrono::milliseconds(backoffMs);
      return;
    }
    if (backoffMs != 0) log::info("automation", "Accepting automation clients again");
    backoffMs = 0;
    std::lock_guard lock(mutex);
    // The stream sits in the same map but does not count as a client, hence the one extra place.
    if (peers.size() >= kMaxClients + (peers.contains(kStream) ? 1 : 0)) {
      log::warning("automation", "Refused an automation client: " + std::to_string(kMaxClients) + " are connected");
      ::close(fd);
      return;
    }
    Peer& p = peers[nextPeer++];
    p.inFd = p.outFd = fd;
    p.socket = true;
    p.authed = config.token.empty();
    p.helloBy = Clock::now() + std::chrono::milliseconds(config.helloTimeoutMs);
  }

  enum Role : short { kWake, kListen, kRead, kWrite, kBoth };
  // Describes the entry of fds with the same index, so the two vectors must grow together. A
  // socket takes one entry for both directions; the stream takes one for each descriptor.
  struct Slot {
    int peer;
    Role role;
  };

  // Under the lock: what to wait for; false when a stop has nothing left to send.
  bool plan(std::vector<pollfd>& fds, std::vector<Slot>& slots, int& timeoutMs, Clock::time_point flushEnd) {
    fds.assign(1, pollfd{wake[0], POLLIN, 0});
    slots.assign(1, Slot{0, kWake});
    timeoutMs = -1;
    const auto now = Clock::now();
    if (stopping) {
      timeoutMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(flushEnd - now).count());
      if (timeoutMs <= 0) return false;
    } else if (listenFd >= 0) {
      if (now >= acceptAgain) {
        fds.push_back({listenFd, POLLIN, 0});
        slots.push_back({0, kListen});
      } else {
        // Rounded up, because rounding down could give a timeout of 0 and a busy loop through the
        // last fraction of a millisecond.
        timeoutMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(acceptAgain - now).count());
      }
    }
    bool sending = false;
    for (const auto& [id, p] : peers) {
      if (!stopping && !p.authed && !p.closing) {
        const int untilHello = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(p.helloBy - now).count());
        timeoutMs = timeoutMs < 0 ? std::max(untilHello, 0) : std::min(timeoutMs, std::max(untilHello, 0));
      }
      // Leaving a peer out while its queue is full lets unread data pile up in the kernel, which
      // slows the sender down without losing lines.
      const bool read = !stopping && !p.closing && !p.dropped && p.inFd >= 0 && p.queued < config.maxPending;
      const bool write = !p.dropped && p.outFd >= 0 && !p.out.empty();
      sending = sending || write;
      if (p.socket && (read || write)) {
        fds.push_back({p.inFd, static_cast<short>((read ? POLLIN : 0) | (write ? POLLOUT : 0)), 0});
        slots.push_back({id, kBoth});
        continue;
      }
      if (read) fds.push_back({p.inFd, POLLIN, 0}), slots.push_back({id, kRead});
      if (write) fds.push_back({p.outFd, POLLOUT, 0}), slots.push_back({id, kWrite});
    }
    // A stop ends the loop as soon as nothing is left to send, without using up the flush time.
    return !stopping || sending;
  }

  void loop() {
    std::vector<pollfd> fds;
    std::vector<Slot> slots;
    Clock::time_point flushEnd{};
    while (true) {
      int timeoutMs = -1;
      {
        std::lock_guard lock(mutex);
        reap();
        // Set once, in the first round that sees the stop, so later rounds do not extend the
        // deadline.
        if (stopping && flushEnd == Clock::time_point{}) flushEnd = Clock::now() + kFlushTime;
        if (!plan(fds, slots, timeoutMs, flushEnd)) return;
      }
      if (::poll(fds.data(), fds.size(), timeoutMs) < 0) {
        if (errno == EINTR) continue;
        log::error("automation", "Failed to wait for automation input: " + errnoText(errno));
        std::lock_guard lock(mutex);
        // No more input can arrive once the loop ends, so the main thread is released from wait
        // and told through serve.
        streamEnded = true;
        arrived.notify_all();
        return;
      }
      // The calls below only mark peers as dropped or closing; erasing waits for reap in the next
      // round. That is why peers.at finds each peer a slot names, even after an earlier slot ended
      // it.
      for (size_t i = 0; i < fds.size(); ++i) {
        const short got = fds[i].revents;
        if (!got) continue;
        const Slot s = slots[i];
        if (s.role == kWake) {
          char drain[64];
          // Empties the pipe, so several pokes cost one round.
          while (::read(wake[0], drain, sizeof drain) > 0) {}
        } else if (s.role == kListen) {
          accept();
        } else if (got & POLLNVAL) {
          // The descriptor is not open. Left in place, it would make each later poll return at
          // once.
          std::lock_guard lock(mutex);
          Peer& p = peers.at(s.peer);
          if (s.role == kWrite)
            endOutput(p);
          else
            endInput(s.peer, p);
        } else {
          if ((got & POLLOUT) && s.role != kRead) writeTo(s.peer);
          // A hang-up can arrive with data still unread, so it goes through readFrom, which takes
          // the data and sees the end on a later read.
          if ((got & (POLLIN | POLLHUP | POLLERR)) && s.role != kWrite)
            readFrom(s.peer);
          else if ((got & (POLLHUP | POLLERR)) && s.role == kWrite) {
            std::lock_guard lock(mutex);
            endOutput(peers.at(s.peer));
          }
        }
      }
    }
  }

  // Main thread: queues an answer; a peer with too much unread is dropped, never waited for.
  void answer(int id, std::string text) {
    {
      std::lock_guard lock(mutex);
      auto it = peers.find(id);
      if (it == peers.end()) return;
      Peer& p = it->second;
      if (p.dropped || p.outFd < 0) return;
      // An empty buffer takes an answer of any size, so one large answer gets through. With
      // maxPending 1000 and 600 bytes waiting, a further 500 drops the peer.
      if (!p.out.empty() && p.out.size() + text.size() > config.maxPending) {
        log::warning("automation", std::string("Dropped automation ") +
                                       (p.socket ? "client " + std::to_string(id) : std::string("stdout")) +
                                       ": more than " + std::to_string(config.maxPending) +
                                       " bytes of answers were left unread");
        ++dropped;
        endOutput(p);
        // For the stream, endOutput only shuts the output; this flag also stops plan from reading
        // its input.
        p.dropped = true;
      } else {
        p.out += text;
      }
    }
    poke();
  }
};

LineServer::LineServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
LineServer::~LineServer() = default;

std::unique_ptr<LineServer> LineServer::start(const Config& config, std::string* error) {
  auto impl = std::make_unique<Impl>();
  impl->config = config;
  if (::pipe2(impl->wake, O_CLOEXEC | O_NONBLOCK) < 0) {
    if (error) *error = "Failed to start the automation reader: " + errnoText(errno);
    return nullptr;
  }
  if (config.port >= 0 && !impl->listen(config.port, error)) return nullptr;
  if (config.inFd >= 0 || config.outFd >= 0) {
    Impl::Peer& stream = impl->peers[kStream];
    stream.inFd = config.inFd;
    stream.outFd = config.outFd;
    stream.authed = true;  // whoever holds our stdin started us
  }
  Impl* raw = impl.get();
  // The thread starts last, so the setup above needs no lock. The raw pointer stays valid because
  // moving the unique_ptr does not move the Impl, whose destructor joins the thread.
  impl->thread = std::thread([raw] { raw->loop(); });
  return std::unique_ptr<LineServer>(new LineServer(std::move(impl)));
}

int LineServer::port() const { return impl_->port; }

std::int64_t LineServer::acceptFailures() const { return impl_->acceptFailures.load(); }
std::int64_t LineServer::droppedClients() const { return impl_->dropped.load(); }

// Returns early when a line is waiting, and at once on every call after the stream has ended, so a
// caller should follow it with serve and heed the result.
void LineServer::wait(int timeoutMs) {
  std::unique_lock lock(impl_->mutex);
  impl_->arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [this] { return !impl_->inbox.empty() || impl_->streamEnded; });
}

// Answers queued lines in order until the inbox is empty or stop returns true; stop is asked
// before each line, and lines not taken stay queued. Returns false once the stream has ended and
// none of its lines remain, even if TCP clients are still connected.
bool LineServer::serve(const Handler& handler, const std::function<bool()>& stop) {
  while (!(stop && stop())) {
    Impl::Inbound next;
    bool resume = false;
    {
      std::lock_guard lock(impl_->mutex);
      if (impl_->inbox.empty()) break;
      next = std::move(impl_->inbox.front());
      impl_->inbox.pop_front();
      if (auto it = impl_->peers.find(next.peer); it != impl_->peers.end()) {
        Impl::Peer& p = it->second;
        const bool paused = p.queued >= impl_->config.maxPending;
        p.queued -= std::min(p.queued, next.line.size() + 1);
        // Wakes the loop only when the peer crosses back under the limit. With maxPending 100 and
        // 120 bytes queued, a line of 30 leaves 89, so reading resumes.
        resume = paused && p.queued < impl_->config.maxPending;
      }
    }
    if (resume) impl_->poke();
    impl_->answer(next.peer, handler(next.line) + '\n');
  }
  std::lock_guard lock(impl_->mutex);
  if (!impl_->streamEnded) return true;
  // Lines that came in before the stream ended still count, so commands piped in are answered
  // before the caller is told to finish.
  for (const auto& in : impl_->inbox)
    if (in.peer == kStream) return true;
  return false;
}

}  // namespace gr::automation
