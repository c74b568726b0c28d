#include <algorithm>
// The `gymrise` binary's headless runs, driven through its standard streams.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/automation_client.h"

namespace gr {
namespace {

using nlohmann::json;
using test::AutomationClient;

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class HeadlessRunTest : public ::testing::Test {
 protected:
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
  EXPECT_NE(r.out.find("game time 0.50 s"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" fps"), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/prefs.sqlite3"));
  EXPECT_NE(readFile(dir.path() + "/gymrise.log").find("Closed"), std::string::npos);
}

TEST_F(HeadlessRunTest, AMissingSceneIsAClearErrorWithCode1) {
  const test::RunResult r = test::runGymrise(args({"--scene", "Scenes/Nowhere"}));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Failed to load scene 'Scenes/Nowhere'"), std::string::npos) << r.err;
}

TEST_F(HeadlessRunTest, ASecondProcessOnTheSameDataFolderIsRefusedClearly) {
  AutomationClient first(args({"--automation"}));
  ASSERT_TRUE(first.send({{"cmd", "frames"}, {"n", 1}})["ok"].get<bool>());  // it holds the folder now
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
  EXPECT_EQ(game.send({{"cmd", "get"}, {"path", "scene"}, {"id", 1}}),
            (json{{"id", 1}, {"ok", true}, {"value", "Scenes/Test"}}));
  EXPECT_EQ(game.send({{"cmd", "get"}, {"path", "frameCount"}})["value"], 0);
  // The scene's own nodes, beside the persistent service objects every run creates first.
  const json nodes = game.send({{"cmd", "list"}, {"what", "nodes"}, {"under", "World"}});
  EXPECT_EQ(nodes["names"], json::array({"World/Floor", "World/Crate"}));
  const json advanced = game.send({{"cmd", "advance"}, {"seconds", 2}});
  EXPECT_EQ(advanced["frames"], 120);
  EXPECT_NEAR(advanced["time"].get<double>(), 2.0, 1e-3);
  EXPECT_EQ(game.send({{"cmd", "node"}, {"name", "Crate"}})["position"], json::array({0.0, 1.0, 0.0}));
  game.closeInput();  // EOF is quit
  EXPECT_EQ(game.wait(), 0);
}

TEST_F(HeadlessRunTest, MalformedLinesAreAnsweredAndStdoutCarriesOnlyAnswers) {
  const test::RunResult r = test::runGymrise(
      args({"--automation"}),
      "not json\n{\"cmd\":\"frames\",\"n\":3,\"id\":\"x\"}\n{\"cmd\":\"get\",\"path\":\"common.nothing\"}\n"
      "{\"cmd\":\"quit\"}\n{\"cmd\":\"frames\",\"n\":1}\n");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::istringstream lines(r.out);
  std::vector<json> answers;
  for (std::string line; std::getline(lines, line);) {
    answers.push_back(json::parse(line, nullptr, false));
    ASSERT_FALSE(answers.back().is_discarded()) << line;
  }
  ASSERT_EQ(answers.size(), 4u) << r.out;  // nothing is answered after quit
  EXPECT_EQ(answers[0]["ok"], false);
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
    EXPECT_EQ(game.wait(), 0);
  }
  AutomationClient again(args({"--automation"}));
  EXPECT_EQ(again.send({{"cmd", "prefs"}, {"op", "get"}, {"key", "coins"}, {"type", "int"}})["value"], 250);
  EXPECT_EQ(again.send({{"cmd", "screenshot"}, {"file", dir.path() + "/x.png"}})["error"],
            "screenshot needs --offscreen or a window (this run is headless)");
}

TEST_F(HeadlessRunTest, SigtermTearsDownCleanly) {
  AutomationClient game(args({"--automation"}));
  ASSERT_EQ(game.send({{"cmd", "frames"}, {"n", 1}})["ok"], true);
  game.signal(SIGTERM);
  EXPECT_EQ(game.wait(), 0);
  EXPECT_NE(readFile(dir.path() + "/gymrise.log").find("Closed"), std::string::npos);
}

}  // namespace
}  // namespace gr
