/*
 * Exercises LineServer over real loopback sockets and pipes, with the test playing both the
 * clients and the game's main thread. Clients write lines; wait() sleeps until there is work, and
 * serve() passes complete lines to a handler whose return value goes back as one line. Since one
 * thread plays both sides, lines must be served before their answers are read, or readLine would
 * block. Refusals for a missing token are the exception: the server sends them without serve().
 * The later tests starve the server of readers or file descriptors and check that it carries on or
 * ends cleanly.
 */
#include "engine/automation/line_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace gr::automation {
namespace {

// Generous bounds for the reader thread; never a timing assertion.
constexpr int kWaitMs = 10000;

// Port 0 lets the system pick a free port, so tests do not collide; the real one comes from
// server->port(). No test creates the token file: its path is looked for in the refusal text.
LineServer::Config tcp(int port = 0, std::string token = {}) {
  LineServer::Config c;
  c.port = port;
  c.token = std::move(token);
  c.tokenFile = "/data/automation-token";
  return c;
}

// The caller keeps the descriptors and closes them itself after destroying the server.
LineServer::Config stream(int in, int out) {
  LineServer::Config c;
  c.inFd = in;
  c.outFd = out;
  return c;
}

// Returns once the kernel has completed the connection, which may be before the server accepts it.
// Uses EXPECT because ASSERT is allowed only in functions returning void.
int connectTo(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  return fd;
}

// Expects one write to take the whole text. A failing ASSERT leaves this helper but not the
// calling test.
void writeText(int fd, const std::string& s) {
  ASSERT_EQ(::write(fd, s.data(), s.size()), static_cast<ssize_t>(s.size()));
}

// Reads byte by byte so that nothing of the next line is swallowed. Blocks until a newline or the
// end of the connection, and then returns what it has, possibly an empty string.
std::string readLine(int fd) {
  std::string line;
  char c;
  while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

// True when the peer closed the connection (after whatever it sent before).
bool closedByPeer(int fd) {
  char chunk[65536];
  while (true) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kWaitMs) <= 0) return false;
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    // A reset counts as closed: TCP sends one instead of an orderly end when a socket is closed
    // with unread data still in it.
    if (n == 0 || (n < 0 && errno == ECONNRESET)) return true;
    if (n < 0) return false;
  }
}

// Serves until `count` lines were answered.
void serveLines(LineServer& server, int count, std::vector<std::string>& seen) {
  // `count` is the total size `seen` must reach, not a number of further lines: the first test
  // asks for 2 and then for 3 with the same vector.
  const auto handler = [&](std::string_view line) {
    seen.emplace_back(line);
    return "<" + std::string(line) + ">";
  };
  // Gives up after 100 rounds of at most 100 ms waiting each, about 10 s, and may return with
  // fewer lines.
  for (int rounds = 0; static_cast<int>(seen.size()) < count && rounds < 100; ++rounds) {
    server.wait(kWaitMs / 100);
    server.serve(handler);
  }
}

TEST(LineServerTest, EachTcpClientGetsItsOwnAnswersInOrder) {
  std::string error;
  auto server = LineServer::start(tcp(), &error);
  ASSERT_TRUE(server) << error;
  ASSERT_GT(server->port(), 0);
  const int a = connectTo(server->port());
  const int b = connectTo(server->port());
  // One write holds a complete line and the start of another. The half line "tw" must stay
  // buffered while "one" and the other client's "x" are answered.
  writeText(a, "one\ntw");
  writeText(b, "x\n");
  std::vector<std::string> seen;
  serveLines(*server, 2, seen);
  writeText(a, "o\n");  // a line split across writes is one line
  serveLines(*server, 3, seen);
  EXPECT_EQ(readLine(a), "<one>");
  EXPECT_EQ(readLine(a), "<two>");
  EXPECT_EQ(readLine(b), "<x>");
  ::close(a);
  ::close(b);
}

TEST(LineServerTest, AStreamsEndIsReportedAfterItsLastLineIsAnswered) {
  // In each pair index 0 is the reading end and 1 the writing end: the server reads in[0] and
  // writes out[1], and the test holds the other two.
  int in[2], out[2];
  ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
  std::string error;
  auto server = LineServer::start(stream(in[0], out[1]), &error);
  ASSERT_TRUE(server) << error;
  writeText(in[1], "first\nlast without newline");
  ::close(in[1]);
  std::vector<std::string> seen;
  bool open = true;
  for (int rounds = 0; open && rounds < 100; ++rounds) {
    server->wait(kWaitMs / 100);
    // serve() returns false when the stream has ended, but the text left without a newline still
    // has to reach the handler first.
    open = server->serve([&](std::string_view line) {
      seen.emplace_back(line);
      return std::string("ok");
    });
  }
  EXPECT_FALSE(open);
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "last without newline"}));
  EXPECT_EQ(readLine(out[0]), "ok");
  // The server is destroyed before the descriptors it was given are closed.
  server.reset();
  for (int fd : {in[0], out[0], out[1]}) ::close(fd);
}

TEST(LineServerTest, ServingStopsWhenAskedAndKeepsTheRest) {
  int in[2], out[2];
  ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
  auto server = LineServer::start(stream(in[0], out[1]), nullptr);
  ASSERT_TRUE(server);
  // Both lines arrive in one write, so "after" is likely waiting already when "quit" is handled.
  writeText(in[1], "quit\nafter\n");
  std::vector<std::string> seen;
  bool quit = false;
  const auto handler = [&](std::string_view line) {
    seen.emplace_back(line);
    quit = line == "quit";
    return std::string("ok");
  };
  for (int rounds = 0; !quit && rounds < 100; ++rounds) {
    server->wait(kWaitMs / 100);
    // The second argument is asked between lines. Once it returns true, serve() must hand over no
    // further line.
    server->serve(handler, [&] { return quit; });
  }
  EXPECT_EQ(seen, std::vector<std::string>{"quit"});
  server.reset();
  for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
}

TEST(LineServerTest, APortInUseIsAClearError) {
  auto first = LineServer::start(tcp(), nullptr);
  ASSERT_TRUE(first);
  std::string error;
  EXPECT_FALSE(LineServer::start(tcp(first->port()), &error));
  // rfind with position 0 tests for a prefix. The system's reason after the colon is left out of
  // the comparison because its wording is not fixed.
  EXPECT_EQ(error.rfind("Failed to listen on '127.0.0.1:" + std::to_string(first->port()) + "': ", 0), 0u) << error;
}

constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

// The token is inserted without escaping, so it must contain no quotes or backslashes.
std::string helloWith(const std::string& token) { return R"({"cmd":"hello","token":")" + token + "\"}\n"; }

TEST(LineServerTest, ATcpClientWithoutTheTokenIsRefusedAndClosed) {
  std::string error;
  auto server = LineServer::start(tcp(0, kToken), &error);
  ASSERT_TRUE(server) << error;
  // Each entry breaks a different rule: no token, a wrong, longer or empty one, a number instead
  // of a string, another command, JSON that is no object, brackets nested 100000 deep, and an
  // empty line. All must get the same refusal.
  const std::string firstLines[] = {
      "{\"cmd\":\"hello\"}\n",
      helloWith("0123456789abcdef0123456789abcdee"),  // one digit off
      helloWith(std::string(kToken) + "0"),
      helloWith(""),
      "{\"cmd\":\"hello\",\"token\":12}\n",
      "{\"cmd\":\"get\",\"path\":\"scene\"}\n",
      "[\"" + std::string(kToken) + "\"]\n",
      std::string(100000, '[') + "\n",
      "\n",
  };
  std::vector<std::string> seen;
  for (const std::string& line : firstLines) {
    SCOPED_TRACE(line.substr(0, 60));
    const int fd = connectTo(server->port());
    writeText(fd, line + helloWith(kToken));  // a right token after a wrong first line is too late
    // serve() is not called here, so the refusal has to come from the server by itself.
    const std::string answer = readLine(fd);
    EXPECT_NE(answer.find("this port needs the automation token"), std::string::npos) << answer;
    EXPECT_NE(answer.find("/data/automation-token"), std::string::npos) << answer;
    EXPECT_TRUE(closedByPeer(fd));
    ::close(fd);
  }
  // The game never saw those lines, and goes on serving a client with the token.
  const int good = connectTo(server->port());
  writeText(good, helloWith(kToken) + "next\n");
  // Two lines, because an accepted hello is passed on to the handler like any other.
  serveLines(*server, 2, seen);
  ASSERT_EQ(seen.size(), 2u);
  // Drops the trailing newline, which is not part of the line the handler gets.
  EXPECT_EQ(seen[0], helloWith(kToken).substr(0, helloWith(kToken).size() - 1));
  EXPECT_EQ(seen[1], "next");
  // The test's handler wraps its answers in angle brackets, so the first character tells an answer
  // from a refusal.
  EXPECT_EQ(readLine(good).front(), '<');
  ::close(good);
}

TEST(LineServerTest, SilentOrTooManyClientsAreClosed) {
  LineServer::Config config = tcp(0, kToken);
  // Short, because the silent client below has to sit through it before the refusal arrives.
  config.helloTimeoutMs = 100;
  auto server = LineServer::start(config, nullptr);
  ASSERT_TRUE(server);
  const int silent = connectTo(server->port());
  EXPECT_NE(readLine(silent).find("needs the automation token"), std::string::npos);
  EXPECT_TRUE(closedByPeer(silent));
  ::close(silent);

  // Long enough that the waiting clients do not run into the timeout during the test and free
  // their places.
  config.helloTimeoutMs = 60000;
  server = LineServer::start(config, nullptr);
  ASSERT_TRUE(server);
  std::vector<int> waiting;
  for (int i = 0; i < 32; ++i) waiting.push_back(connectTo(server->port()));
  const int extra = connectTo(server->port());
  EXPECT_TRUE(closedByPeer(extra));  // the 33rd, while 32 hold connections open
  ::close(extra);
  pollfd first{waiting.front(), POLLIN, 0};
  // With a timeout of 0 poll reports the present state. A refusal or a close would both make the
  // socket readable, so 0 means that neither has happened.
  EXPECT_EQ(::poll(&first, 1, 0), 0);  // the first ones are still waiting for their hello
  for (int fd : waiting) ::close(fd);
}

TEST(LineServerTest, TheStreamNeedsNoToken) {
  int in[2], out[2];
  ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
  LineServer::Config config = stream(in[0], out[1]);
  // A token is configured and still not asked for: the first line reaches the handler without a
  // hello.
  config.token = kToken;
  auto server = LineServer::start(config, nullptr);
  ASSERT_TRUE(server);
  writeText(in[1], "{\"cmd\":\"get\"}\n");
  std::vector<std::string> seen;
  serveLines(*server, 1, seen);
  EXPECT_EQ(readLine(out[0]), "<{\"cmd\":\"get\"}>");
  server.reset();
  for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
}

// Clients that do not take their answers: dropped, while the main thread never waits for them.
TEST(LineServerTest, AClientThatDoesNotReadItsAnswersIsDroppedNotWaitedFor) {
  LineServer::Config config = tcp();
  config.maxPending = 64 * 1024;
  auto server = LineServer::start(config, nullptr);
  ASSERT_TRUE(server);
  const std::string big(64 * 1024, 'x');
  const auto handler = [&](std::string_view) { return big; };

  // Connected by hand rather than with connectTo, because the small receive buffer has to be set
  // before connecting to limit the TCP window from the start.
  const int slow = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int small = 4096;
  ::setsockopt(slow, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);  // a reader that barely takes any
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(server->port()));
  ASSERT_EQ(::connect(slow, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  std::string lines;
  for (int i = 0; i < 400; ++i) lines += "line\n";  // 26 MB of answers, never read
  writeText(slow, lines);
  const int gone = connectTo(server->port());
  writeText(gone, "a\nb\nc\n");
  ::close(gone);  // hung up without reading

  // Each round waits at most 10 ms, so a server that failed to drop the client would end the loop
  // after about 10 s instead of hanging.
  for (int rounds = 0; server->droppedClients() == 0 && rounds < 1000; ++rounds) {
    server->wait(10);
    server->serve(handler);
  }
  // One and not two: the client that hung up by itself is not counted as dropped.
  EXPECT_EQ(server->droppedClients(), 1);
  // Answers sent before the drop may still be in the socket, so closedByPeer reads them away until
  // it meets the end.
  EXPECT_TRUE(closedByPeer(slow));
  ::close(slow);
  // Everyone else is still served.
  const int next = connectTo(server->port());
  writeText(next, "after\n");
  std::vector<std::string> seen;
  serveLines(*server, 1, seen);
  EXPECT_EQ(seen, std::vector<std::string>{"after"});
  EXPECT_EQ(readLine(next), "<after>");
  ::close(next);
}

TEST(LineServerTest, AStdoutNobodyReadsEndsTheStream) {
  int in[2], out[2];
  ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
  LineServer::Config config = stream(in[0], out[1]);
  config.maxPending = 64 * 1024;
  auto server = LineServer::start(config, nullptr);
  ASSERT_TRUE(server);
  std::string lines;
  // Twenty answers of 64 KiB come to 1.25 MiB, far beyond what a Linux pipe holds by default. The
  // reading end stays open, so the writes stall rather than fail with a broken pipe.
  for (int i = 0; i < 20; ++i) lines += "line\n";
  writeText(in[1], lines);
  const std::string big(64 * 1024, 'x');
  bool open = true;
  for (int rounds = 0; open && rounds < 1000; ++rounds) {
    server->wait(10);
    open = server->serve([&](std::string_view) { return big; });
  }
  EXPECT_FALSE(open);  // the game quits instead of hanging on a full pipe
  EXPECT_EQ(server->droppedClients(), 1);
  server.reset();
  for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
}

// Linux lists a process's open descriptors as numbered entries in /proc/self/fd. The one used for
// listing appears too, so the result can be higher than what stays open; the fillers below take up
// such gaps.
int highestOpenFd() {
  int highest = 2;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    highest = std::max(highest, std::stoi(entry.path().filename().string()));
  return highest;
}

TEST(LineServerTest, OutOfFileDescriptorsTheServerBacksOffAndRecovers) {
  auto server = LineServer::start(tcp(), nullptr);
  ASSERT_TRUE(server);
  // Made while numbers are still free; connecting later needs no further descriptor on this side.
  const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);  // before they run out
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  // The limit is one above the highest number allowed, so open descriptors stay below it: with 12
  // as the highest, the limit is 13.
  low.rlim_cur = static_cast<rlim_t>(highestOpenFd() + 1);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> fillers;
  // dup takes the lowest free number and fails when none is left below the limit.
  for (int fd; (fd = ::dup(0)) >= 0;) fillers.push_back(fd);  // every free number below the limit
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(server->port()));
  // The kernel completes the connection from the listen queue, so this works although the server
  // cannot accept yet.
  const int connected = ::connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // accept fails all this while
  const std::int64_t failures = server->acceptFailures();
  // Descriptors and limit are restored before the first ASSERT that could leave the test, so that
  // later tests do not inherit the shortage.
  for (int fd : fillers) ::close(fd);
  ::setrlimit(RLIMIT_NOFILE, &saved);
  ASSERT_EQ(connected, 0);
  // A retry after each back-off, not a loop failing as fast as it can (that made hundreds of
  // thousands in the same time); the bound is loose on purpose.
  EXPECT_GE(failures, 1);
  // Fifty failures in 300 ms would be one every 6 ms on average.
  EXPECT_LE(failures, 50);
  // The same connection, still queued from before, must now be accepted and served; the client
  // does not connect again.
  writeText(client, "late\n");
  std::vector<std::string> seen;
  serveLines(*server, 1, seen);
  EXPECT_EQ(seen, std::vector<std::string>{"late"});
  EXPECT_EQ(readLine(client), "<late>");
  ::close(client);
}

}  // namespace
}  // namespace gr::automation
