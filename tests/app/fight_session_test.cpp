// Fights through the real binary, as a player plays them: the slap button, Space in the ring,
// the claim; and kills on the win panel and in the middle of a bout.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "support/game_session.h"

namespace gr {
namespace {

using nlohmann::json;
using test::GameSession;

constexpr const char* kPrizeOwed = "PelmaquorinFight_Prize_Owed";

// Each test has its own data folder. Sessions opened within one test share it through args(),
// which is how a later start finds what a killed one stored.
class FightSession : public ::testing::Test {
 protected:
  // A restart gets exactly the same arguments as the first start, so only the data folder can make
  // the two differ.
  std::vector<std::string> args() const {
    return {"--headless",     "--automation", "--data-dir", dir.path(),  "--scene",
            "Scenes/Swiming", "--seed",       "3",          "--consent", "accept"};
  }
  // The opponent as the ladder leaves it, then the fight button's step into the ring.
  static void enter(GameSession& game, bool slap, int hp, int dame, int prize, int health) {
    // The order matters: frames run first, then the bout's numbers go in, and enterRing comes last
    // so that the fight starts with them.
    game.advance(0.5);
    game.set("common.HP_Enemy", hp);
    game.set("common.dame_enemy", dame);
    game.set("common.reward_win_enemy", prize);
    game.set("common.nick_enemy", "阿强");
    game.set("common.health_when_fight", health);
    game.set("common.save_dame", 100);
    // ASSERT_EQ returns from this helper only: after a failure here the calling test still goes on
    // to its next line.
    ASSERT_EQ(game.call("EnemyBoxing", "enterRing", json::array({slap})), true);
    game.advance(1.2);
  }
  // Made for advanceUntil, which polls winShown or loseShown because the length of a bout is not
  // fixed.
  static bool flag(GameSession& game, const char* field) {
    return game.get(std::string("Control_Fighting.") + field).get<bool>();
  }
  test::TempDir dir;
};

TEST_F(FightSession, ASlapDuelWonPaysAtTheContinueButton) {
  GameSession game(args());
  game.set("common.TotalCoin", 40);
  enter(game, true, 90, 10, 500, 1000);
  ASSERT_TRUE(game.shown("btn_TapHit", "Fighting"));
  game.click("btn_TapHit", "Fighting");
  ASSERT_TRUE(game.advanceUntil([&] { return flag(game, "winShown"); }, 30.0));
  // At the win panel the ladder has already moved from 1 to 2, but the coins are still 40. The
  // prize arrives only after the click below: 40 + 500 = 540.
  EXPECT_EQ(game.get("common.save_enemy_slap"), 2);
  EXPECT_EQ(game.get("common.TotalCoin"), 40);
  bool started = false, won = false;
  const json events = game.ok({{"cmd", "events"}})["events"];
  for (const json& e : events) {
    if (e["name"] == "boss_slap_start") {
      started = true;
      // The start event names the opponent being fought, 1, although the ladder stands at 2 by the
      // time the events are read.
      EXPECT_EQ(e["params"]["boss_slap_level"], 1);
      EXPECT_EQ(e["params"]["user_level"], game.get("common.save_current_level"));
    }
    won = won || e["name"] == "Win_Boss_Slap_1";
  }
  EXPECT_TRUE(started) << events.dump();
  EXPECT_TRUE(won) << events.dump();
  game.click("touchContinous", "UI_Win");
  game.advance(1.5);
  EXPECT_EQ(game.get("common.TotalCoin"), 540);
  // Checked in the store as well as in memory, since a later start has only the store to go by.
  EXPECT_EQ(game.pref(game.keyOf("Save_Enemy_Slap"), 0), 2);
  EXPECT_EQ(game.get("CharacterScript._status"), 0);
  EXPECT_FALSE(game.shown("Fighting"));
  game.quit();
}

TEST_F(FightSession, ASlapDuelLostLeavesTheLadderWhereItWas) {
  GameSession game(args());
  // Starting at 4 instead of 1 means a loss that dropped the player back to the first step would
  // show.
  game.set("common.save_enemy_slap", 4);
  game.set("common.TotalCoin", 40);
  // The opponent has 1000000 health against a save_dame of 100, and its 5000 damage is five times
  // the player's 1000 health, so the duel can only be lost.
  enter(game, true, 1000000, 5000, 4250, 1000);
  game.click("btn_TapHit", "Fighting");
  ASSERT_TRUE(game.advanceUntil([&] { return flag(game, "loseShown"); }, 30.0));
  game.click("touchContinous", "UI_Lose");
  game.advance(1.5);
  EXPECT_EQ(game.get("common.save_enemy_slap"), 4);
  EXPECT_EQ(game.get("common.TotalCoin"), 40);
  EXPECT_EQ(game.get("CharacterScript._status"), 0);
  game.quit();
}

TEST_F(FightSession, ABoxingBoutWonWithTheSpaceKey) {
  GameSession game(args());
  game.set("common.TotalCoin", 0);
  // The opponent's damage of 1 against 100000 health lets the player outlast the bout however the
  // punches land.
  enter(game, false, 300, 1, 500, 100000);
  ASSERT_TRUE(game.shown("bt_hit", "Fighting"));
  // The predicate plays as well as checks. Each call without a win presses Space, runs one frame
  // with the key down so that the press is seen, and releases it. The win is tested first, so no
  // key is sent once the panel is up.
  const bool won = game.advanceUntil(
      [&] {
        if (flag(game, "winShown")) return true;
        game.ok({{"cmd", "key"}, {"key", "Space"}, {"down", true}});
        game.ok({{"cmd", "frames"}, {"n", 1}});
        game.ok({{"cmd", "key"}, {"key", "Space"}, {"down", false}});
        return false;
      },
      120.0, 0.4);
  ASSERT_TRUE(won) << "opponent health " << game.get("common.HP_Enemy");
  // Boxing moves its own ladder counter, apart from save_enemy_slap, which the slap duels use.
  EXPECT_EQ(game.get("common.save_enemy_boxing"), 2);
  EXPECT_EQ(game.get("common.save_win_steake"), 1);
  game.click("touchContinous", "UI_Win");
  game.advance(1.5);
  EXPECT_EQ(game.get("common.TotalCoin"), 500);
  game.quit();
}

// Killed on the win panel: the step and the prize were stored together; the next start pays the
// prize once, and the start after that pays nothing more.
TEST_F(FightSession, AKillOnTheWinPanelPaysThePrizeOnceAtTheNextStart) {
  {
    GameSession game(args());
    game.set("common.TotalCoin", 40);
    game.advance(0.5);
    // set changes only the value in memory; this puts the same 40 into the store, which is all the
    // next start has after a kill.
    game.ok({{"cmd", "prefs"}, {"op", "set"}, {"key", "Total_Coin"}, {"type", "int"}, {"value", 40}});
    enter(game, true, 90, 10, 500, 1000);
    game.click("btn_TapHit", "Fighting");
    ASSERT_TRUE(game.advanceUntil([&] { return flag(game, "winShown"); }, 30.0));
    game.client().signal(SIGKILL);
    EXPECT_EQ(game.client().wait(), 128 + SIGKILL);
  }
  {
    // This session has its own scope so that its process is gone before the third one opens the
    // same folder.
    GameSession again(args());
    again.advance(0.5);
    EXPECT_EQ(again.get("common.save_enemy_slap"), 2);
    EXPECT_EQ(again.get("common.TotalCoin"), 540);
    // Zero means the debt was settled together with the payment; the -1 passed here keeps an
    // absent key from looking like a settled one.
    EXPECT_EQ(again.pref(kPrizeOwed, -1), 0);
    again.quit();
  }
  GameSession third(args());
  third.advance(0.5);
  // Still 540: a prize paid a second time would make it 1040.
  EXPECT_EQ(third.get("common.TotalCoin"), 540);
  third.quit();
}

TEST_F(FightSession, ABoutLeftByAKillNeitherPaysNorLosesProgress) {
  {
    GameSession game(args());
    game.advance(0.5);
    game.set("common.save_enemy_slap", 7);
    game.ok({{"cmd", "prefs"}, {"op", "set"}, {"key", game.keyOf("Save_Enemy_Slap")}, {"type", "int"}, {"value", 7}});
    // These 90 coins go only into the store, so the next start finds them provided the unfinished
    // bout stores no coins of its own before the kill.
    game.ok({{"cmd", "prefs"}, {"op", "set"}, {"key", "Total_Coin"}, {"type", "int"}, {"value", 90}});
    // With 100000 health the opponent is still standing when the kill comes two seconds later.
    enter(game, true, 100000, 10, 8000, 1000);
    game.click("btn_TapHit", "Fighting");
    game.advance(2.0);
    game.client().signal(SIGKILL);
    EXPECT_EQ(game.client().wait(), 128 + SIGKILL);
  }
  GameSession again(args());
  again.advance(0.5);
  EXPECT_EQ(again.get("common.save_enemy_slap"), 7);
  EXPECT_EQ(again.get("common.TotalCoin"), 90);
  EXPECT_FALSE(again.shown("Fighting"));
  EXPECT_EQ(again.get("CharacterScript._status"), 0);
  again.quit();
}

}  // namespace
}  // namespace gr
