// A lucky spin through a kill of the real binary: the spent turn and the drawn prize were stored
// together, so the next start has neither lost; it grants the prize there, and only once.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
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

// Three runs of the game start from the same args(): the first begins a spin and is killed while
// the wheel turns, the second has to pay the stored prize, and the third has to pay nothing more.
// Stored values are read through the prefs command under the keys below, live ones by their field
// paths. Balances are compared as snapshots, so each check is about a difference and not an
// absolute amount.
constexpr const char* kTurns = "PelmaquorinSave_Turn_Daily";
constexpr const char* kPrize = "PelmaquorinSave_Spin_Prize";
constexpr const char* kPrizeCoins = "PelmaquorinSave_Spin_Prize_Coin";
constexpr const char* kHungry = "PelmaquorinSave_Hungry";
constexpr const char* kHats = "PelmaquorinSave_Lis_My_Hat";

class SpinKillTest : public test::HeadlessGymRun {
 protected:
  static json prefsGet(AutomationClient& game, const char* key, const char* type) {
    return ok(game, {{"cmd", "prefs"}, {"op", "get"}, {"key", key}, {"type", type}})["value"];
  }
  static void prefsSetInt(AutomationClient& game, const char* key, int value) {
    ok(game, {{"cmd", "prefs"}, {"op", "set"}, {"key", key}, {"type", "int"}, {"value", value}});
  }
  // Hats at count 2 or more in the stored list ("id_count,...").
  static int openHats(AutomationClient& game) {
    // For "3_2,4_1" the result is 1: the first entry has count 2, the second only 1. An empty list
    // gives 0 and an entry without an underscore is skipped, but text after the underscore that is
    // not a number makes std::stoi throw.
    std::stringstream list(prefsGet(game, kHats, "string").get<std::string>());
    int open = 0;
    for (std::string entry; std::getline(list, entry, ',');) {
      const size_t sep = entry.find('_');
      if (sep != std::string::npos && std::stoi(entry.substr(sep + 1)) >= 2) ++open;
    }
    return open;
  }
  struct Seen {
    int coins, tickets, hats;
    double hungry;
  };
  static Seen seen(AutomationClient& game) {
    return {get(game, "common.TotalCoin").get<int>(), get(game, "common.num_ticket").get<int>(), openHats(game),
            get(game, "common.save_hungry").get<double>()};
  }
};

TEST_F(SpinKillTest, ASpinKilledMidTurnIsGrantedOnceAtTheNextStart) {
  int prize = -1, prizeCoins = 0;
  Seen before{};
  {
    AutomationClient game(args());
    ok(game, {{"cmd", "frames"}, {"n", 2}});
    ok(game, {{"cmd", "set"}, {"path", "common.isTutorialFirstEating"}, {"value", 1}});
    ok(game, {{"cmd", "set"}, {"path", "common.isTutorialFirstToilet"}, {"value", 1}});
    ok(game, {{"cmd", "set"}, {"path", "common.num_turn_daily"}, {"value", 1}});
    // The turn, like the hunger below, is set both live and in its stored key, so the two agree
    // before the spin.
    prefsSetInt(game, kTurns, 1);
    ok(game, {{"cmd", "set"}, {"path", "common.save_hungry"}, {"value", 100.0}});
    prefsSetInt(game, kHungry, 100);
    ok(game, {{"cmd", "call"}, {"target", "CanvasManager"}, {"method", "onTouchLuckySpin"}});
    ok(game, {{"cmd", "frames"}, {"n", 2}});
    // Taken before the click, so that whatever the spin changes shows up as a difference.
    before = seen(game);
    ok(game, {{"cmd", "click"}, {"name", "onTouchSpin"}, {"under", "TaySpinDaily"}});
    ASSERT_TRUE(get(game, "Control_dayly.is_rotate").get<bool>()) << "the wheel turns";
    prize = get(game, "Control_dayly.save_reward").get<int>();
    ASSERT_EQ(prefsGet(game, kPrize, "int").get<int>(), prize);
    prizeCoins = prefsGet(game, kPrizeCoins, "int").get<int>();
    // SIGKILL cannot be caught, so the game gets no chance to save on the way out; the next run
    // has only what was already stored.
    game.signal(SIGKILL);  // mid-turn: nothing granted yet
    EXPECT_EQ(game.wait(), 128 + SIGKILL);
  }
  Seen after{};
  {
    AutomationClient again(args());
    ok(again, {{"cmd", "frames"}, {"n", 2}});
    EXPECT_EQ(get(again, "common.num_turn_daily").get<int>(), 0) << "the turn stays spent";
    EXPECT_EQ(prefsGet(again, kPrize, "int").get<int>(), -1) << "the prize is paid";
    after = seen(again);
    const bool coins = prize == 6 || prize == 0 || prize == 3;
    // The expected gain follows the drawn sector: for 5, tickets rise by 5 while coins and hats
    // stay equal and hunger stays below 101.
    const int tickets = prize == 4 ? 1 : prize == 1 ? 3 : prize == 5 ? 5 : 0;
    SCOPED_TRACE("sector " + std::to_string(prize));
    EXPECT_EQ(after.coins, before.coins + (coins ? prizeCoins : 0));
    if (coins) {
      EXPECT_GT(prizeCoins, 0);
    }
    EXPECT_EQ(after.tickets, before.tickets + tickets);
    EXPECT_EQ(after.hats, before.hats + (prize == 7 ? 1 : 0));
    if (prize == 2) {
      EXPECT_GT(after.hungry, 900.0) << "the meal filled the meter";
    } else {
      // Hunger was set to 100 before the spin, so a value of 101 or more would mean an unearned
      // refill.
      EXPECT_LT(after.hungry, 101.0);
    }
    ok(again, {{"cmd", "quit"}});
    EXPECT_EQ(again.wait(), 0);
  }
  AutomationClient third(args());
  ok(third, {{"cmd", "frames"}, {"n", 2}});
  const Seen last = seen(third);
  // Compared with the second run, not the first, so a repeated payment would show as a further
  // rise.
  EXPECT_EQ(last.coins, after.coins) << "granted once";
  EXPECT_EQ(last.tickets, after.tickets);
  EXPECT_EQ(last.hats, after.hats);
  ok(third, {{"cmd", "quit"}});
  EXPECT_EQ(third.wait(), 0);
}

}  // namespace
}  // namespace gr
