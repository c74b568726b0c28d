// The +20 % strength boost through a kill of the real binary: the game is killed with no
// scene end and no quit, and the next start on the same data folder goes on with the time the
// boost had left then, not with a fresh full boost.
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

const std::string kBoostKey = "PelmaquorinSAVE_TIME_20_PERCENT_EXP";

class BoostKillTest : public test::HeadlessGymRun {};

TEST_F(BoostKillTest, AKilledGameResumesTheBoostWithTheTimeItHadLeft) {
  double leftAtKill = 0.0;
  {
    AutomationClient game(args());
    ok(game, {{"cmd", "frames"}, {"n", 2}});
    // The boost as its grant leaves it: on, its full time in memory and in the store.
    ok(game, {{"cmd", "set"}, {"path", "common.count_time_20_exp"}, {"value", 300.0}});
    ok(game, {{"cmd", "set"}, {"path", "common.up_20_percent_exp"}, {"value", true}});
    ok(game, {{"cmd", "prefs"}, {"op", "set"}, {"key", kBoostKey}, {"type", "string"}, {"value", "300"}});
    ok(game, {{"cmd", "advance"}, {"seconds", 30}});
    leftAtKill = get(game, "common.count_time_20_exp").get<double>();
    ASSERT_LT(leftAtKill, 271.0);
    game.signal(SIGKILL);
    EXPECT_EQ(game.wait(), 128 + SIGKILL);
  }
  AutomationClient again(args());
  ok(again, {{"cmd", "frames"}, {"n", 2}});
  EXPECT_EQ(get(again, "common.up_20_percent_exp"), true);
  const double resumed = get(again, "common.count_time_20_exp").get<double>();
  EXPECT_GE(resumed, leftAtKill - 0.1);
  EXPECT_LE(resumed, leftAtKill + 5.1);  // stored every 5 s of boost
  ok(again, {{"cmd", "quit"}});
  EXPECT_EQ(again.wait(), 0);
}

}  // namespace
}  // namespace gr
