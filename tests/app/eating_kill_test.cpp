// A meal through a kill of the real binary: coins, meter and meal count were stored together,
// so the next start has all three of the meal or none.
#include <gtest/gtest.h>

#include <csignal>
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

class EatingKillTest : public test::HeadlessGymRun {};

TEST_F(EatingKillTest, AMealEatenJustBeforeAKillIsThereWhole) {
  int coinsAfter = 0;
  {
    AutomationClient game(args());
    ok(game, {{"cmd", "frames"}, {"n", 2}});
    ok(game, {{"cmd", "set"}, {"path", "common.isTutorialFirstEating"}, {"value", 1}});
    ok(game, {{"cmd", "set"}, {"path", "common.isTutorialFirstToilet"}, {"value", 1}});
    ok(game, {{"cmd", "set"}, {"path", "common.TotalCoin"}, {"value", 5000}});
    ok(game, {{"cmd", "set"}, {"path", "common.save_hungry"}, {"value", 0.0}});
    ok(game, {{"cmd", "walk_to"}, {"node", "eating_area"}, {"timeout", 60}});
    ASSERT_EQ(get(game, "Control_Eating.cards").get<int>(), 6);
    ok(game, {{"cmd", "click"}, {"name", "eatHamberger(1)"}, {"under", "ShopMall"}});
    coinsAfter = get(game, "common.TotalCoin").get<int>();
    ASSERT_LT(coinsAfter, 5000);
    game.signal(SIGKILL);  // before any later frame could store the values again
    EXPECT_EQ(game.wait(), 128 + SIGKILL);
  }
  AutomationClient again(args());
  ok(again, {{"cmd", "frames"}, {"n", 2}});
  EXPECT_EQ(get(again, "common.TotalCoin").get<int>(), coinsAfter);
  EXPECT_EQ(get(again, "common.save_number_eat_food").get<int>(), 1);
  EXPECT_GE(get(again, "common.save_hungry").get<double>(), 290.0);  // 30 % of the meter
  ok(again, {{"cmd", "quit"}});
  EXPECT_EQ(again.wait(), 0);
}

}  // namespace
}  // namespace gr
