/*
 * Runs the real binary as a child process without a window and checks what can be seen from
 * outside: exit code, output streams, log and stored data. runGymrise serves runs whose whole
 * input is known beforehand and returns their collected output, while AutomationClient keeps a
 * process open and trades one JSON line per command. The fixture owns a temporary data folder that
 * args() passes to each run, so runs within a test share stored data. Only one process may hold
 * that folder, so a test that reopens it first lets the earlier run end.
 */
#include <algorithm>
// The `gymrise` binary's headless runs, driven through its standard streams.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/automation_client.h"

namespace gr {
namespace {

using nlohmann::json;
using test::AutomationClient;

// A file that cannot be opened gives an empty string, so a search in it fails the expectation
// instead of throwing.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class HeadlessRunTest : public ::testing::Test {
 protected:
  // The default scene is added only when extra has no --scene, so the option never appears twice
  // and no test depends on which of two would win.
  std::vector<std::string> args(std::vector<std::string> extra = {}) const {
    std::vector<std::string> a{"--headless", "--data-dir", dir.path()};
    // The small test scene unless the test names one: these tests are about the app, not the gym.
    if (std::find(extra.begin(), extra.end(), "--scene") == extra.end()) a.insert(a.end(), {"--scene", "Scenes/Test"});
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  }
  test::TempDir dir;
};

TEST_F(HeadlessRunTest, WithoutAutomationItPlaysAndPrintsOneStatusLine) {
  const test::RunResult r = test::runGymrise(args({"--frames", "30"}));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  EXPECT_NE(r.out.find("scene 'Scenes/Test'"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("30 frames"), std::string::npos) << r.out;
  // 30 frames at the default step of 1/60 s make 0.50 s of game time, however long the run really
  // took.
  EXPECT_NE(r.out.find("game time 0.50 s"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" fps"), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/prefs.sqlite3"));
  // The log's closing entry shows that the run ended through its normal teardown and did not just
  // stop.
  EXPECT_NE(readFile(dir.path() + "/gymrise.log").find("Closed"), std::string::npos);
}

TEST_F(HeadlessRunTest, AMissingSceneIsAClearErrorWithCode1) {
  const test::RunResult r = test::runGymrise(args({"--scene", "Scenes/Nowhere"}));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Failed to load scene 'Scenes/Nowhere'"), std::string::npos) << r.err;
}

TEST_F(HeadlessRunTest, ASecondProcessOnTheSameDataFolderIsRefusedClearly) {
  AutomationClient first(args({"--automation"}));
  // Waiting for this answer settles which process came first; without it the two would race for
  // the folder and either could be refused.
  ASSERT_TRUE(first.send({{"cmd", "frames"}, {"n", 1}})["ok"].get<bool>());  // it holds the folder now
  // The quit line lets this process end by itself even if it were let in, so the test would fail
  // on the exit code and not hang.
  const test::RunResult second = test::runGymrise(args({"--automation"}), "{\"cmd\":\"quit\"}\n");
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_NE(second.err.find("another Gym Rise process is using this data folder"), std::string::npos) << second.err;
  EXPECT_TRUE(second.out.empty());
  // The first one is untouched and still answers.
  EXPECT_EQ(first.send({{"cmd", "get"}, {"path", "scene"}})["value"], "Scenes/Test");
  EXPECT_EQ(first.send({{"cmd", "quit"}})["ok"], true);
  EXPECT_EQ(first.wait(), 0);
}

TEST_F(HeadlessRunTest, TheFirstSceneIsLoadedBeforeTheFirstAnswerAndTimeWaitsForCommands) {
  AutomationClient game(args({"--automation", "--seed", "7"}));
  // Whole objects are compared: the id comes back with the answer, and an unexpected extra member
  // would fail the test.
  EXPECT_EQ(game.send({{"cmd", "get"}, {"path", "scene"}, {"id", 1}}),
            (json{{"id", 1}, {"ok", true}, {"value", "Scenes/Test"}}));
  // Loading the scene and answering a command run no frame; only commands such as frames and
  // advance move the count.
  EXPECT_EQ(game.send({{"cmd", "get"}, {"path", "frameCount"}})["value"], 0);
  // The scene's own nodes, beside the persistent service objects every run creates first.
  const json nodes = game.send({{"cmd", "list"}, {"what", "nodes"}, {"under", "World"}});
  EXPECT_EQ(nodes["names"], json::array({"World/Floor", "World/Crate"}));
  // 2 s at 1/60 s a frame is 120 frames. The time is compared with a tolerance because it is a sum
  // of rounded steps.
  const json advanced = game.send({{"cmd", "advance"}, {"seconds", 2}});
  EXPECT_EQ(advanced["frames"], 120);
  EXPECT_NEAR(advanced["time"].get<double>(), 2.0, 1e-3);
  EXPECT_EQ(game.send({{"cmd", "node"}, {"name", "Crate"}})["position"], json::array({0.0, 1.0, 0.0}));
  game.closeInput();  // EOF is quit
  EXPECT_EQ(game.wait(), 0);
}

TEST_F(HeadlessRunTest, MalformedLinesAreAnsweredAndStdoutCarriesOnlyAnswers) {
  // Five lines go in and four answers must come out: a refusal, the frames result with its text
  // id, a refusal for the unknown path, and the answer to quit. The line after quit gets none.
  const test::RunResult r = test::runGymrise(
      args({"--automation"}),
      "not json\n{\"cmd\":\"frames\",\"n\":3,\"id\":\"x\"}\n{\"cmd\":\"get\",\"path\":\"common.nothing\"}\n"
      "{\"cmd\":\"quit\"}\n{\"cmd\":\"frames\",\"n\":1}\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::istringstream lines(r.out);
  std::vector<json> answers;
  for (std::string line; std::getline(lines, line);) {
    // With exceptions off, a line that is not JSON gives a discarded value, so a stray log line on
    // stdout fails the check below with its own text shown.
    answers.push_back(json::parse(line, nullptr, false));
    ASSERT_FALSE(answers.back().is_discarded()) << line;
  }
  ASSERT_EQ(answers.size(), 4u) << r.out;  // nothing is answered after quit
  EXPECT_EQ(answers[0]["ok"], false);
  // The time and the three timings are copied from the answer itself because they vary from run to
  // run. Their values are therefore not checked here; the id, ok, the frame count and the absence
  // of other members are.
  EXPECT_EQ(answers[1], (json{{"id", "x"},
                              {"ok", true},
                              {"frames", 3},
                              {"time", answers[1]["time"]},
                              {"median_ms", answers[1]["median_ms"]},
                              {"p95_ms", answers[1]["p95_ms"]},
                              {"max_ms", answers[1]["max_ms"]}}));
  EXPECT_EQ(answers[2]["ok"], false);
  EXPECT_EQ(answers[3]["ok"], true);
  EXPECT_NE(r.err.find("Loaded scene"), std::string::npos);  // logs go to stderr
}

TEST_F(HeadlessRunTest, PrefsSetThroughTheProtocolSurviveQuitAndASecondRun) {
  {
    AutomationClient game(args({"--automation"}));
    const json set = {{"cmd", "prefs"}, {"op", "set"}, {"key", "coins"}, {"type", "int"}, {"value", 250}};
    ASSERT_EQ(game.send(set)["ok"], true);
    ASSERT_EQ(game.send({{"cmd", "quit"}})["ok"], true);
    // The process has to be gone before the second run starts, or that run would be refused the
    // folder.
    EXPECT_EQ(game.wait(), 0);
  }
  AutomationClient again(args({"--automation"}));
  EXPECT_EQ(again.send({{"cmd", "prefs"}, {"op", "get"}, {"key", "coins"}, {"type", "int"}})["value"], 250);
  EXPECT_EQ(again.send({{"cmd", "screenshot"}, {"file", "x.png"}})["error"],
            "screenshot needs --offscreen or a window (this run is headless)");
}

TEST_F(HeadlessRunTest, SigtermTearsDownCleanly) {
  AutomationClient game(args({"--automation"}));
  // An answer shows that the process is past its start. A signal sent earlier might still meet the
  // default action, which kills the process, and wait() would then not return 0.
  ASSERT_EQ(game.send({{"cmd", "frames"}, {"n", 1}})["ok"], true);
  game.signal(SIGTERM);
  EXPECT_EQ(game.wait(), 0);
  EXPECT_NE(readFile(dir.path() + "/gymrise.log").find("Closed"), std::string::npos);
}

// What an attacker tried on the protocol: each line is refused with a clear error, the game goes
// on, and SIGTERM still ends it cleanly (1e30 once hung the frame loop past any signal).
TEST_F(HeadlessRunTest, HostileLinesAreRefusedAndSigtermStillStopsTheGame) {
  AutomationClient game(args({"--automation"}));
  // The lines are kept as raw text so that they reach the game exactly as written; error is a
  // fragment its message must contain. The third one nests 50000 arrays, far past the limit of 64.
  const struct {
    std::string line;
    const char* error;
  } cases[] = {
      {R"({"cmd":"set","path":"timeScale","value":1e30})", "timeScale must be 0 to 100"},
      {R"({"cmd":"screenshot","file":"../../x.png"})", "must be a bare file name"},
      {R"({"cmd":"get","path":)" + std::string(50000, '[') + std::string(50000, ']') + "}", "nested deeper than 64"},
      {R"({"cmd":"clock","offset":1e300})", "within a century"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const json a = json::parse(game.sendLine(c.line), nullptr, false);
    // The default is true, so an answer without an ok member fails too. Dumps are cut to 200
    // characters to keep a failure report readable.
    EXPECT_EQ(a.value("ok", true), false) << a.dump().substr(0, 200);
    EXPECT_NE(a.value("error", "").find(c.error), std::string::npos) << a.dump().substr(0, 200);
  }
  // The refused 1e30 must leave no trace: the scale is still 1.0, neither changed nor clamped to
  // the limit.
  EXPECT_EQ(game.send({{"cmd", "get"}, {"path", "timeScale"}})["value"], 1.0);
  ASSERT_EQ(game.send({{"cmd", "set"}, {"path", "timeScale"}, {"value", 100}})["ok"], true);  // the top is fine
  // writeInput does not wait for an answer as send does; waiting would block until the advance was
  // over, and the signal has to arrive while it runs.
  ASSERT_TRUE(game.writeInput(R"({"cmd":"advance","seconds":1e8})"
                              "\n"));                           // years of frames
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // most likely inside the advance by now
  game.signal(SIGTERM);
  // The sleep cannot prove that the advance had begun, so two endings are accepted: no answer at
  // all, if the signal came before the command was taken up, or an answer saying that it was
  // interrupted.
  const std::string last = game.readLine();
  EXPECT_TRUE(last.empty() || last.find("interrupted: the game is quitting") != std::string::npos) << last;
  EXPECT_EQ(game.wait(), 0) << game.stderrText();
}

// The device clock moves by --clock-offset; what the gym stores at its end (the quit time) is on
// that clock, so a test can close the game, move time and reopen.
TEST_F(HeadlessRunTest, TheClockOffsetMovesTheDeviceTimeTheGameStores) {
  // Read before the game starts, so the comparisons below allow 60 s for the time the runs take.
  // The offset of 86400 s is one day, far outside that margin.
  const double now = static_cast<double>(std::time(nullptr));
  {
    AutomationClient game(
        args({"--automation", "--scene", "Scenes/Swiming", "--remote-config", "off", "--clock-offset", "86400"}));
    const json clock = game.send({{"cmd", "clock"}});
    EXPECT_EQ(clock["offset"], 86400.0) << game.stderrText();
    EXPECT_NEAR(clock["unix"].get<double>(), now + 86400, 60);
    ASSERT_EQ(game.send({{"cmd", "advance"}, {"seconds", 1}})["ok"], true);
    ASSERT_EQ(game.send({{"cmd", "quit"}})["ok"], true);
    ASSERT_EQ(game.wait(), 0) << game.stderrText();
  }
  AutomationClient again(args({"--automation"}));
  // This run is started without an offset and reports 0, so the option is not remembered between
  // runs and the day found in the stored time below can only come from the first one.
  EXPECT_EQ(again.send({{"cmd", "clock"}})["offset"], 0.0);
  // The game is asked for the name of the store key, so the test does not have to repeat how it is
  // spelled.
  const json key = again.send({{"cmd", "get"}, {"path", "common.DataKey_Time_Quit_Game"}});
  ASSERT_EQ(key["ok"], true) << key.dump();
  const json quit = again.send({{"cmd", "prefs"}, {"op", "get"}, {"key", key["value"]}, {"type", "string"}});
  ASSERT_EQ(quit["ok"], true) << quit.dump();
  // The quit time is stored as text and converted here. Had the game used the real clock, it would
  // be about a day short of the expected value.
  EXPECT_NEAR(std::stod(quit["value"].get<std::string>()), now + 86400, 60);
  EXPECT_EQ(again.send({{"cmd", "quit"}})["ok"], true);
}

}  // namespace
}  // namespace gr
