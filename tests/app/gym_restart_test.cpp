// A player's session through the real binary: train at the lifting station, leave, quit, and
// find the same progress when the game starts again on the same data folder.
#include <gtest/gtest.h>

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

// The save keys a training session writes (game/state/common_fields.h).
const std::string kCoinKey = "Total_Coin";
const std::string kExpKey = "PelmaquorinSave_EXP";

struct Progress {
  json coins, strength, storedCoins, storedExp;
};

class GymRestartTest : public ::testing::Test {
 protected:
  // The gym map by name: the start path before it (loading scene, consent) is not this test's.
  // The restart sets the device clock back a minute: the moment between the runs would
  // otherwise come back as offline income, with its panel over the gym.
  std::vector<std::string> args(bool restart = false) const {
    std::vector<std::string> a{"--headless", "--automation",   "--data-dir", dir.path(),
                               "--scene",    "Scenes/Swiming", "--seed",     "3"};
    if (restart) a.insert(a.end(), {"--clock-offset", "-60"});
    return a;
  }

  static Progress read(AutomationClient& game) {
    auto pref = [&](const std::string& key) {
      return ok(game, {{"cmd", "prefs"}, {"op", "get"}, {"key", key}, {"type", "int"}, {"value", -1}})["value"];
    };
    return {ok(game, {{"cmd", "get"}, {"path", "common.TotalCoin"}})["value"],
            ok(game, {{"cmd", "get"}, {"path", "common.save_current_exp"}})["value"], pref(kCoinKey), pref(kExpKey)};
  }

  test::TempDir dir;
};

TEST_F(GymRestartTest, TrainingProgressSurvivesQuitAndRestart) {
  Progress before;
  {
    AutomationClient game(args());
    ASSERT_EQ(ok(game, {{"cmd", "get"}, {"path", "scene"}})["value"], "Scenes/Swiming");
    ok(game, {{"cmd", "frames"}, {"n", 2}});
    const Progress start = read(game);

    const json walk = ok(game, {{"cmd", "walk_to"}, {"node", "lifting_area"}, {"timeout", 30}});
    ASSERT_EQ(walk["outcome"], "arrived") << walk.dump();
    ok(game, {{"cmd", "advance"}, {"seconds", 3}});
    ASSERT_EQ(ok(game, {{"cmd", "node"}, {"name", "TapLifting"}})["activeInHierarchy"], true);
    const json training = ok(game, {{"cmd", "get"}, {"path", "CharacterScript._status"}})["value"];
    ok(game, {{"cmd", "click"}, {"name", "TabToSpeed"}, {"under", "TapLifting"}});
    EXPECT_NE(ok(game, {{"cmd", "get"}, {"path", "CharacterScript._status"}})["value"], training);  // sped up
    // A sped-up rep cannot be left: wait (in game time) for the plain training pose again.
    for (int i = 0; i < 20 && ok(game, {{"cmd", "get"}, {"path", "CharacterScript._status"}})["value"] != training; ++i)
      ok(game, {{"cmd", "advance"}, {"seconds", 0.5}});
    ok(game, {{"cmd", "click"}, {"name", "BackHome"}, {"under", "TapLifting"}});
    ok(game, {{"cmd", "advance"}, {"seconds", 2}});
    EXPECT_EQ(ok(game, {{"cmd", "node"}, {"name", "TapLifting"}})["activeInHierarchy"], false);

    before = read(game);
    EXPECT_GT(before.coins.get<long>(), start.coins.get<long>());
    EXPECT_GT(before.strength.get<double>(), start.strength.get<double>());
    // What the game holds is what it stored, as it goes (nothing waits for the quit).
    EXPECT_EQ(before.storedCoins, before.coins);
    EXPECT_EQ(before.storedExp.get<long>(), static_cast<long>(before.strength.get<double>()));
    ok(game, {{"cmd", "quit"}});
    ASSERT_EQ(game.wait(), 0) << game.stderrText();
  }

  AutomationClient again(args(true));
  ok(again, {{"cmd", "frames"}, {"n", 2}});
  const Progress after = read(again);
  EXPECT_EQ(after.coins, before.coins);
  EXPECT_EQ(after.storedCoins, before.storedCoins);
  EXPECT_EQ(after.storedExp, before.storedExp);
  // Strength is stored truncated: the fraction of the last rep is not kept.
  EXPECT_EQ(after.strength.get<double>(), static_cast<double>(before.storedExp.get<long>()));
  ok(again, {{"cmd", "quit"}});
  EXPECT_EQ(again.wait(), 0);
}

}  // namespace
}  // namespace gr
