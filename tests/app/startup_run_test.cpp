// A player's launch through the real binary: the loading scene, the consent form, the gym.
#include <gtest/gtest.h>

#include "support/automation_client.h"

namespace gr {
namespace {

using nlohmann::json;
using test::AutomationClient;

class StartupRunTest : public ::testing::Test {
 protected:
  // No --scene is given here, so each run goes through the loading scene; a test adds its own
  // options at the end.
  std::vector<std::string> args(std::vector<std::string> extra = {}) const {
    std::vector<std::string> a{"--headless", "--automation", "--data-dir", dir.path(), "--remote-config", "off"};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  }
  // An answer without a value field yields null, so a refused path shows up as a failed comparison
  // in the caller.
  static json get(AutomationClient& game, const std::string& path) {
    return game.send({{"cmd", "get"}, {"path", path}})["value"];
  }
  // Also waits for the process to exit, which frees the data folder for a second launch in the
  // same test.
  static void quit(AutomationClient& game) {
    EXPECT_EQ(game.send({{"cmd", "quit"}})["ok"], true);
    EXPECT_EQ(game.wait(), 0) << game.stderrText();
  }
  test::TempDir dir;
};

TEST_F(StartupRunTest, WithoutSceneTheRunStartsInTheLoadingSceneAndTheFormWaitsForAnAnswer) {
  AutomationClient game(args());
  EXPECT_EQ(get(game, "scene"), "Scenes/Loading");
  game.send({{"cmd", "frames"}, {"n", 1}});
  EXPECT_EQ(game.send({{"cmd", "consent"}}), (json{{"ok", true}, {"state", "unknown"}, {"form", true}}));
  // 3 s is longer than the 2 s bar checked below, so a load that ran on behind the form would have
  // left this scene by now.
  game.send({{"cmd", "advance"}, {"seconds", 3}});
  EXPECT_EQ(get(game, "scene"), "Scenes/Loading") << "nothing goes on behind the form";
  EXPECT_EQ(get(game, "timeScale"), 0.0);
  EXPECT_EQ(game.send({{"cmd", "click"}, {"name", "AcceptButton"}})["ok"], true);
  EXPECT_EQ(game.send({{"cmd", "consent"}}), (json{{"ok", true}, {"state", "accept"}, {"form", false}}));
  EXPECT_EQ(get(game, "Lobby.timeScrolling"), 2.0);
  // Just past the 2.0 s of the bar, counted from the accepted form.
  game.send({{"cmd", "advance"}, {"seconds", 2.1}});
  EXPECT_EQ(get(game, "scene"), "Scenes/Swiming");
  quit(game);
}

TEST_F(StartupRunTest, TheConsentOptionAnswersAtOnceAndTheNextLaunchIsAReturningOne) {
  {
    AutomationClient game(args({"--consent", "decline"}));
    game.send({{"cmd", "frames"}, {"n", 1}});
    EXPECT_EQ(game.send({{"cmd", "consent"}}), (json{{"ok", true}, {"state", "decline"}, {"form", false}}));
    // The option has already settled the question, so a later answer must be refused and must not
    // replace the stored one.
    const json late = game.send({{"cmd", "consent"}, {"answer", "accept"}});
    EXPECT_EQ(late["ok"], false);
    EXPECT_EQ(late["error"], "no consent form is on screen");
    game.send({{"cmd", "advance"}, {"seconds", 2.1}});
    EXPECT_EQ(get(game, "scene"), "Scenes/Swiming");
    // The block ends here so that the second launch finds the folder released and the answer
    // stored.
    quit(game);
  }
  AutomationClient game(args());  // no option: the stored answer stands, no form
  game.send({{"cmd", "frames"}, {"n", 1}});
  EXPECT_EQ(game.send({{"cmd", "consent"}}), (json{{"ok", true}, {"state", "decline"}, {"form", false}}));
  // The same field reads 2.0 on a first launch, so 30.0 tells the two kinds of start apart.
  EXPECT_EQ(get(game, "Lobby.timeScrolling"), 30.0) << "a returning player's bar";
  EXPECT_EQ(get(game, "common.is_first_open_now"), false);
  quit(game);
}

TEST_F(StartupRunTest, AWrongConsentAnswerOnTheCommandLineIsAClearErrorWithCode2) {
  // Skips the fixture's arguments, as the run should end at its command line. Code 2 keeps this
  // apart from the 1 given for a scene that fails to load.
  const test::RunResult r = test::runGymrise({"--headless", "--consent", "maybe"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--consent"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("maybe"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace gr
