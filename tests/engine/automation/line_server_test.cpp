/*
 * Runs the line server over real loopback sockets and pipes and checks both what the handler saw
 * and what came back. The serving tests write raw bytes from their own end, then alternate wait
 * and serve until enough lines were handled, and only then read the answers. That order matters:
 * the handler is passed to serve, so a blocking read before it would wait for an answer nobody has
 * produced.
 */
#include "engine/automation/line_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace gr::automation {
namespace {

// Generous bounds for the reader thread; never a timing assertion.
constexpr int kWaitMs = 10000;

int connectTo(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so need a void
  // function.
  EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  return fd;
}

void writeText(int fd, const std::string& s) {
  ASSERT_EQ(::write(fd, s.data(), s.size()), static_cast<ssize_t>(s.size()));
}

// Reads a byte at a time so that nothing past the newline is consumed and the next call gets the
// next line. End of stream or an error also ends the line, giving what came so far.
std::string readLine(int fd) {
  std::string line;
  char c;
  while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

// Serves until `count` lines were answered.
void serveLines(LineServer& server, int count, std::vector<std::string>& seen) {
  const auto handler = [&](std::string_view line) {
    seen.emplace_back(line);
    return "<" + std::string(line) + ">";
  };
  // The count is a running total over calls that share `seen`: a caller with 2 lines already seen
  // asks for 3 to get one more. The round limit ends the loop if a line never comes.
  for (int rounds = 0; static_cast<int>(seen.size()) < count && rounds < 100; ++rounds) {
    server.wait(kWaitMs / 100);
    server.serve(handler);
  }
}

TEST(LineServerTest, EachTcpClientGetsItsOwnAnswersInOrder) {
  std::string error;
  auto server = LineServer::start({.port = 0}, &error);
  ASSERT_TRUE(server) << error;
  ASSERT_GT(server->port(), 0);
  const int a = connectTo(server->port());
  const int b = connectTo(server->port());
  // The first write ends in half a line, so only "one" and "x" can complete the first two.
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
  int in[2], out[2];
  ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
  std::string error;
  auto server = LineServer::start({.inFd = in[0], .outFd = out[1]}, &error);
  ASSERT_TRUE(server) << error;
  writeText(in[1], "first\nlast without newline");
  ::close(in[1]);
  std::vector<std::string> seen;
  bool open = true;
  for (int rounds = 0; open && rounds < 100; ++rounds) {
    server->wait(kWaitMs / 100);
    open = server->serve([&](std::string_view line) {
      seen.emplace_back(line);
      return std::string("ok");
    });
  }
  EXPECT_FALSE(open);
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "last without newline"}));
  EXPECT_EQ(readLine(out[0]), "ok");
  // The server goes before the descriptors it was given are closed, so it can't be left using a
  // closed or reused number.
  server.reset();
  for (int fd : {in[0], out[0], out[1]}) ::close(fd);
}

TEST(LineServerTest, ServingStopsWhenAskedAndKeepsTheRest) {
  int in[2], out[2];
  ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
  auto server = LineServer::start({.inFd = in[0], .outFd = out[1]}, nullptr);
  ASSERT_TRUE(server);
  // Both lines go out in one write, so the second may already have been read when the first asks
  // to stop.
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
    server->serve(handler, [&] { return quit; });
  }
  EXPECT_EQ(seen, std::vector<std::string>{"quit"});
  server.reset();
  for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
}

TEST(LineServerTest, APortInUseIsAClearError) {
  auto first = LineServer::start({.port = 0}, nullptr);
  ASSERT_TRUE(first);
  std::string error;
  EXPECT_FALSE(LineServer::start({.port = first->port()}, &error));
  // A search from position 0 that must return 0 is a starts-with test; the system's reason after
  // the prefix is left open.
  EXPECT_EQ(error.rfind("Failed to listen on '127.0.0.1:" + std::to_string(first->port()) + "': ", 0), 0u) << error;
}

}  // namespace
}  // namespace gr::automation
