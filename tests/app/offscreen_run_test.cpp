// Runs that draw without a display (--offscreen): CI screenshots and the windowed loop.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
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

// One line out, one line in, on a raw connection (no token sent unless the line has it).
std::string exchange(int fd, const std::string& line) {
  if (::send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) return {};
  std::string answer;
  char c;
  while (::read(fd, &c, 1) == 1 && c != '\n') answer += c;
  return answer;
}

bool closedByGame(int fd) {
  char c;
  return ::read(fd, &c, 1) == 0;
}

TEST(OffscreenRunTest, AWindowedRunServesTheProtocolOnTheLoopbackPortToTheTokenHolder) {
  test::TempDir dir;
  const int port = test::freeLoopbackPort();
  test::AutomationClient game(
      {"--offscreen", "--automation-port", std::to_string(port), "--data-dir", dir.path(), "--scene", "Scenes/Test"},
      drawingEnv());
  std::string error;
  auto tool = test::AutomationConnection::open(port, dir.path(), &error);
  ASSERT_TRUE(tool) << error << game.stderrText();
  EXPECT_EQ(tool->hello()["protocol"], 2);
  // The token file is this user's alone.
  const std::string tokenFile = dir.path() + "/automation-token";
  struct stat info {};
  ASSERT_EQ(::stat(tokenFile.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // Another process without the token gets an error and a closed connection; the game goes on.
  for (const std::string line :
       {"{\"cmd\":\"set\",\"path\":\"timeScale\",\"value\":0}\n", "{\"cmd\":\"hello\",\"token\":\"guess\"}\n"}) {
    const int intruder = test::connectLoopback(port);
    ASSERT_GE(intruder, 0);
    EXPECT_NE(exchange(intruder, line).find("needs the automation token"), std::string::npos);
    EXPECT_TRUE(closedByGame(intruder));
    ::close(intruder);
  }
  EXPECT_EQ(tool->send({{"cmd", "get"}, {"path", "timeScale"}, {"id", 5}}),
            (json{{"id", 5}, {"ok", true}, {"value", 1.0}}));
  EXPECT_EQ(tool->send({{"cmd", "frames"}, {"n", 3}})["frames"], 3);
  EXPECT_EQ(tool->send({{"cmd", "quit"}})["ok"], true);
  EXPECT_EQ(game.wait(), 0) << game.stderrText();
  EXPECT_FALSE(std::filesystem::exists(tokenFile));  // this run's token goes with it
}

TEST(OffscreenRunTest, ScreenshotsAreWrittenInTheDataFoldersScreenshotsOnly) {
  test::TempDir dir;
  test::AutomationClient game(
      {"--headless", "--offscreen", "--automation", "--data-dir", dir.path(), "--scene", "Scenes/Test"}, drawingEnv());
  ASSERT_EQ(game.send({{"cmd", "frames"}, {"n", 2}})["ok"], true) << game.stderrText();
  const json shot = game.send({{"cmd", "screenshot"}, {"file", "shot.png"}});
  EXPECT_EQ(shot["ok"], true) << shot.dump();
  const std::string file = dir.path() + "/screenshots/shot.png";
  EXPECT_EQ(shot["path"], file);
  EXPECT_EQ(fileStart(file, 8), "\x89PNG\r\n\x1a\n");
  // A path anywhere else is refused, and nothing is written there.
  const std::string outside = dir.path() + "/victim.txt";
  std::ofstream(outside) << "keep me";
  for (const std::string& name : {outside, std::string("../victim.txt")}) {
    const json refused = game.send({{"cmd", "screenshot"}, {"file", name}});
    EXPECT_NE(refused.value("error", "").find("must be a bare file name"), std::string::npos) << refused.dump();
  }
  EXPECT_EQ(fileStart(outside, 7), "keep me");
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
