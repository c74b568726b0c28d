// Runs that draw without a display (--offscreen): CI screenshots and the windowed loop.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "support/automation_client.h"

namespace gr {
namespace {

using nlohmann::json;

// Mesa unloads its driver at exit, which LeakSanitizer takes for a leak: not ours to judge.
std::vector<std::string> drawingEnv() {
  // The caller's own options are kept and ours comes last, so it wins if both set it:
  // "verbosity=1" becomes "verbosity=1:detect_leaks=0". Unset and empty both skip the colon.
  const char* asan = std::getenv("ASAN_OPTIONS");
  return {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
          std::string("ASAN_OPTIONS=") + (asan && *asan ? std::string(asan) + ":" : "") + "detect_leaks=0"};
}

// A file shorter than n gives only the bytes it has, and a missing one gives an empty string,
// because the buffer is cut to the count really read.
std::string fileStart(const std::string& path, size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  return bytes.substr(0, static_cast<size_t>(in.gcount()));
}

// The port stays 0 in the zeroed address, which asks the system to pick a free one; getsockname
// then reads back the choice. The socket is closed before returning so that the game can bind the
// port itself.
int freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// Connects once the game listens (it opens the port after its window).
int connectWhenListening(int port) {
  // 600 attempts with 50 ms pauses give the game about 30 s to start; after that the caller gets
  // -1.
  for (int attempt = 0; attempt < 600; ++attempt) {
    // Each attempt needs a new socket, as one whose connect failed cannot be relied on for another
    // try.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
    ::close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

// Sends one line and blocks until one line comes back. Reading byte by byte stops exactly at the
// newline, so nothing of a later answer is lost between calls. A short write gives a null value
// and an unreadable answer a discarded one.
json ask(int fd, const json& cmd) {
  const std::string line = cmd.dump() + "\n";
  if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {};
  std::string answer;
  char c;
  while (::read(fd, &c, 1) == 1 && c != '\n') answer += c;
  return json::parse(answer, nullptr, false);
}

TEST(OffscreenRunTest, AWindowedRunServesTheProtocolOnTheLoopbackPort) {
  test::TempDir dir;
  const int port = freePort();
  // Without --headless the run takes the windowed path, and the commands travel over the port, not
  // through standard input.
  test::AutomationClient game({"--offscreen", "--automation-port", std::to_string(port), "--data-dir", dir.path(), "--scene", "Scenes/Test"},
                              drawingEnv());
  const int fd = connectWhenListening(port);
  ASSERT_GE(fd, 0) << game.stderrText();
  EXPECT_EQ(ask(fd, {{"cmd", "get"}, {"path", "scene"}, {"id", 5}}),
            (json{{"id", 5}, {"ok", true}, {"value", "Scenes/Test"}}));
  EXPECT_EQ(ask(fd, {{"cmd", "frames"}, {"n", 3}})["frames"], 3);
  EXPECT_EQ(ask(fd, {{"cmd", "quit"}})["ok"], true);
  ::close(fd);
  EXPECT_EQ(game.wait(), 0) << game.stderrText();
}

TEST(OffscreenRunTest, AHeadlessOffscreenRunWritesScreenshots) {
  test::TempDir dir;
  // --headless keeps the protocol on the standard streams, while --offscreen adds the drawing a
  // screenshot needs.
  test::AutomationClient game({"--headless", "--offscreen", "--automation", "--data-dir", dir.path(), "--scene", "Scenes/Test"}, drawingEnv());
  ASSERT_EQ(game.send({{"cmd", "frames"}, {"n", 2}})["ok"], true) << game.stderrText();
  const std::string file = dir.path() + "/shot.png";
  const json shot = game.send({{"cmd", "screenshot"}, {"file", file}});
  EXPECT_EQ(shot["ok"], true) << shot.dump();
  // These are the eight signature bytes every PNG starts with. None of them is zero, so the
  // comparison with a literal covers them all.
  EXPECT_EQ(fileStart(file, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(game.send({{"cmd", "quit"}})["ok"], true);
  EXPECT_EQ(game.wait(), 0) << game.stderrText();
}

TEST(OffscreenRunTest, TheWindowedLoopStopsAfterFramesWithACleanExit) {
  test::TempDir dir;
  // No automation option and empty input: the frame limit alone has to end the loop. Unlike a
  // headless run, this one prints no status line.
  const test::RunResult r =
      test::runGymrise({"--offscreen", "--frames", "5", "--data-dir", dir.path()}, "", drawingEnv());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
  EXPECT_NE(r.err.find("Closed"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace gr
