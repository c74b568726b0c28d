// The toilet's way out through the real binary: the meter runs out, the guide is read, the game
// quits with the meter stored empty; on the next start the stations still refuse, and the
// toilet visit brings training back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/automation_client.h"
#include "support/automation_expect.h"

namespace gr {
namespace {

using nlohmann::json;
using test::AutomationClient;
using test::get;
using test::ok;

class ToiletRestartTest : public ::testing::Test {
 protected:
  // The restart sets the device clock back a minute: the moment between the runs would
  // otherwise come back as offline income, with its panel over the gym. The events are read
  // back: the player agreed to them.
  std::vector<std::string> args(bool restart = false) const {
    std::vector<std::string> a{"--headless",     "--automation", "--data-dir", dir.path(),  "--scene",
                               "Scenes/Swiming", "--seed",       "5",          "--consent", "accept"};
    if (restart) a.insert(a.end(), {"--clock-offset", "-60"});
    return a;
  }
  static bool shown(AutomationClient& game, const std::string& name) {
    return ok(game, {{"cmd", "node"}, {"name", name}})["activeInHierarchy"] == true;
  }
  static bool said(AutomationClient& game, const std::string& text) {
    const json answer = ok(game, {{"cmd", "messages"}});
    for (const json& m : answer["messages"])
      if (m["text"] == text) return true;
    return false;
  }
  static void walkTo(AutomationClient& game, const std::string& node) {
    const json walk = ok(game, {{"cmd", "walk_to"}, {"node", node}, {"timeout", 40}});
    EXPECT_EQ(walk["outcome"], "arrived") << node << ": " << walk.dump();
  }
  static void expectRefused(AutomationClient& game, const std::string& area) {
    said(game, "");  // drop what was said before
    walkTo(game, area);
    EXPECT_EQ(get(game, "CharacterScript._status"), 0) << area;  // WAIT
    EXPECT_TRUE(said(game, "你得去上厕所!!!")) << area;
  }

  test::TempDir dir;
};

TEST_F(ToiletRestartTest, TheWayOutOfAnEmptyToiletMeterSurvivesARestart) {
  {
    AutomationClient game(args());
    ok(game, {{"cmd", "frames"}, {"n", 2}});
    ok(game, {{"cmd", "set"}, {"path", "common.save_toilet"}, {"value", 0.5}});
    ok(game, {{"cmd", "advance"}, {"seconds", 3}});
    ASSERT_TRUE(shown(game, "TutorialUI"));
    ok(game, {{"cmd", "click"}, {"name", "ContinousTutorial"}, {"under", "TutorialUI"}});
    EXPECT_FALSE(shown(game, "TutorialUI"));
    EXPECT_EQ(get(game, "SuggestToTraining.target"), "GotoToilet");
    expectRefused(game, "lifting_area");
    ok(game, {{"cmd", "quit"}});
    ASSERT_EQ(game.wait(), 0) << game.stderrText();
  }
  AutomationClient game(args(true));
  ok(game, {{"cmd", "advance"}, {"seconds", 1}});
  EXPECT_EQ(get(game, "common.save_toilet"), 0.0);
  EXPECT_FALSE(shown(game, "TutorialUI"));  // read once, never again
  EXPECT_TRUE(shown(game, "Thinking_WC"));
  EXPECT_EQ(get(game, "SuggestToTraining.target"), "GotoToilet");
  expectRefused(game, "running_area");
  // In and straight back out: nothing refilled, and the way in is open again.
  walkTo(game, "GotoToilet");
  ASSERT_TRUE(shown(game, "TapGoToToilet"));
  json since = ok(game, {{"cmd", "events"}})["next"];
  ok(game, {{"cmd", "click"}, {"name", "BackHome"}, {"under", "TapGoToToilet"}});
  ok(game, {{"cmd", "advance"}, {"seconds", 1.5}});
  EXPECT_EQ(get(game, "CharacterScript._status"), 0);
  EXPECT_EQ(get(game, "common.save_toilet"), 0.0);
  const json back = ok(game, {{"cmd", "events"}, {"since", since}});
  bool swimOut = false;
  for (const json& e : back["events"])
    swimOut |= e["name"] == "mode_swim" && e["params"].value("swim_option", "") == "Swim_out";
  EXPECT_TRUE(swimOut) << back.dump();
  walkTo(game, "GotoToilet");
  ASSERT_TRUE(shown(game, "TapGoToToilet"));
  since = ok(game, {{"cmd", "events"}})["next"];
  ok(game, {{"cmd", "click"}, {"name", "gotoToilet"}, {"under", "TapGoToToilet"}});
  ok(game, {{"cmd", "advance"}, {"seconds", 6.5}});
  EXPECT_GT(get(game, "common.save_toilet").get<double>(), 398.0);  // full at 5 s, running since
  EXPECT_EQ(get(game, "CharacterScript._status"), 0);
  std::vector<std::string> names;
  const json events = ok(game, {{"cmd", "events"}, {"since", since}});
  for (const json& e : events["events"]) names.push_back(e["name"]);
  EXPECT_NE(std::find(names.begin(), names.end(), "Go_to_toilet"), names.end()) << json(names).dump();
  walkTo(game, "lifting_area");
  EXPECT_EQ(get(game, "CharacterScript._status"), 4);  // LIFT: training again
  ok(game, {{"cmd", "quit"}});
  ASSERT_EQ(game.wait(), 0) << game.stderrText();
}

}  // namespace
}  // namespace gr
