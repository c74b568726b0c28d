// The mission panel: its zone, the view of the six ladders, claims paid at once or by video,
// the last rung and the finished state, and what the store keeps.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/virtual_joystick.h"
#include "game/gym/Sound_Manager.h"
#include "mission_fixture.h"

namespace progression::test {
namespace {

using platform::RewardedOutcome;

class MissionPanel : public MissionScene {
 protected:
  // Strength earned in all: the thresholds of the levels passed plus what the bar holds.
  long long strength() const {
    long long s = static_cast<long long>(common::save_current_exp);
    for (int level = 1; level < common::save_current_level; ++level)
      s += EventAnimation::entry(events().list_rank_level, level);
    return s;
  }
  int stored(int i) { return prefs().getInt(rungKey(i), -1); }
};

// The board opens with the toilet meter empty too, and both ways out give the gym back.
TEST_F(MissionPanel, TheZoneOpensTheBoardAndItsCloseAndEscapeGiveTheGymBack) {
  common::save_toilet = 0.0f;
  const nlohmann::json walk = walkTo("mission");
  EXPECT_TRUE(panelShown("TapMission")) << walk.dump();
  EXPECT_EQ(character()->_status, STATUS::OPENTAP);
  EXPECT_TRUE(character()->is_stop_move);
  EXPECT_FALSE(character()->joystickOn());
  EXPECT_FALSE(character()->animator()->getBool("is_walk"));
  seconds(0.5f);  // the board has popped in
  click("btn_Close", "TapMission");
  frames(1);
  EXPECT_FALSE(panelShown("TapMission"));
  EXPECT_EQ(character()->_status, STATUS::WAIT);
  EXPECT_FALSE(character()->is_stop_move);
  EXPECT_TRUE(character()->joystickOn());
  EXPECT_TRUE(canvas().TopMain->activeInHierarchy());

  open();
  ASSERT_EQ(canvas().topmostPanel(), canvas().panel("TapMission"));
  run({{"cmd", "key"}, {"key", "Escape"}, {"down", true}});
  frames(2);
  run({{"cmd", "key"}, {"key", "Escape"}, {"down", false}});
  frames(2);
  EXPECT_FALSE(panelShown("TapMission"));
  EXPECT_EQ(character()->_status, STATUS::WAIT);
  EXPECT_TRUE(character()->joystickOn());
}

TEST_F(MissionPanel, AFreshGameShowsTheFirstRungOfEveryLadder) {
  common::Unit_InCome = 0;
  open();
  struct Row {
    const char* label;
    float bar;
    const char* reward;
  };
  const Row rows[Control_mission::kMissions] = {{"0/20", 0.0f, "+155"}, {"0/500", 0.0f, "+155"}, {"1/2", 0.5f, "+50"},
                                                {"0/1", 0.0f, "+50"},   {"0/1", 0.0f, "+50"},    {"0/1", 0.0f, "+655"}};
  for (int i = 0; i < Control_mission::kMissions; ++i) {
    SCOPED_TRACE(handler(i));
    EXPECT_EQ(label(i), rows[i].label);
    EXPECT_FLOAT_EQ(bar(i), rows[i].bar);
    EXPECT_EQ(rewardText(i), rows[i].reward);
    EXPECT_FALSE(caption(i));
    EXPECT_TRUE(adIcon(i));
    EXPECT_FALSE(done(i));
    EXPECT_EQ(panel().rungOf(i), 0);
  }
}

// A reached rung pays at once in its own kind, with no video; the counter stays.
TEST_F(MissionPanel, AReachedRungIsPaidAtOnceInItsKindAndTheNextTargetShows) {
  common::Unit_InCome = 20;
  common::TotalCoinFullGame = 500;
  common::save_current_level = 5;  // far from the next level: strength stays on the bar
  common::save_number_weapon_buy = 1;
  common::save_number_eat_food = 1;
  common::save_number_goto_toilet = 1;
  open();
  struct Claim {
    int coins;     // paid as coins
    int strength;  // paid as strength
    const char* next;
  };
  // Coins count toward the coins earned over the game, the total-coins ladder's counter.
  const Claim claims[Control_mission::kMissions] = {{155, 0, "20/60"}, {155, 0, "810/1100"}, {0, 50, "5/3"},
                                                    {0, 50, "1/2"},    {0, 50, "1/3"},       {655, 0, "1/3"}};
  for (int i = 0; i < Control_mission::kMissions; ++i) {
    SCOPED_TRACE(handler(i));
    ASSERT_TRUE(caption(i));
    EXPECT_FALSE(adIcon(i));
    const int coins = common::TotalCoin, total = common::TotalCoinFullGame;
    const long long power = strength();
    const int counter = counterOf(i);
    press(i);
    EXPECT_FALSE(videoOnScreen());
    EXPECT_EQ(common::TotalCoin, coins + claims[i].coins);
    EXPECT_EQ(common::TotalCoinFullGame, total + claims[i].coins);
    EXPECT_EQ(strength(), power + claims[i].strength);
    if (i != 1) {
      EXPECT_EQ(counterOf(i), counter);
    }
    EXPECT_EQ(panel().rungOf(i), 1);
    EXPECT_EQ(stored(i), 1);
    EXPECT_EQ(label(i), claims[i].next);
  }
  EXPECT_EQ(Advertisements::instant->TYPE_REWARD, 0) << "no video was asked for";
}

// The level ladder by video at level 1: only a watched video pays, and pays once.
TEST_F(MissionPanel, AClaimByVideoPaysOnlyAWatchedVideoAndOnlyOnce) {
  struct Case {
    RewardedOutcome outcome;
    bool paid;
  };
  for (const Case& c : {Case{RewardedOutcome::CloseEarly, false}, Case{RewardedOutcome::Fail, false},
                        Case{RewardedOutcome::Watch, true}, Case{RewardedOutcome::WatchTwice, true}}) {
    SCOPED_TRACE(platform::toString(c.outcome));
    common::save_current_level = 1;
    common::save_current_exp = 0.0f;
    prefs().setInt(common::Level_Reward_Rank_Level_Character, 0);
    open();
    ASSERT_EQ(label(2), "1/2");
    ASSERT_TRUE(adIcon(2));
    outcome(c.outcome);
    press(2);
    settle();
    EXPECT_EQ(strength(), c.paid ? 50 : 0);
    EXPECT_EQ(panel().rungOf(2), c.paid ? 1 : 0);
    EXPECT_EQ(stored(2), c.paid ? 1 : 0);
    // 50 strength takes level 1 (40) to level 2; the target moves on to 3.
    EXPECT_EQ(label(2), c.paid ? "2/3" : "1/2");
    panel().onTouchClose();
    seconds(2.0f);  // the body change of the new level
  }
}

// The counter keeps its value through claims, so a counter far above several targets is
// claimed rung after rung; the first rung it has not reached asks for a video again.
TEST_F(MissionPanel, ACounterFarAboveSeveralTargetsIsClaimedRungAfterRung) {
  common::save_number_eat_food = 120;
  open();
  const long long before = strength();
  long long paid = 0;
  for (int rung = 0; rung < 9 + 1; ++rung) {  // targets 1, 3, 5, 10, 15, 20, 30, 40, 50, 100
    ASSERT_TRUE(caption(4)) << "rung " << rung;
    paid += 50 + 125 * rung;
    press(4);
    EXPECT_EQ(strength(), before + paid) << "rung " << rung;
  }
  EXPECT_EQ(common::save_number_eat_food, 120);
  EXPECT_EQ(label(4), "120/150");
  EXPECT_TRUE(adIcon(4));
  outcome(RewardedOutcome::CloseEarly);
  press(4);
  EXPECT_EQ(Advertisements::instant->TYPE_REWARD, Advertisements::TYPE_REWARD_MISSON_EAT_FOOD);
  settle();
  EXPECT_EQ(strength(), before + paid);
  EXPECT_EQ(panel().rungOf(4), 10);
}

// The level ladder has one reward more than targets: it ends with its last target, and the
// spare reward is never paid, not by a claim and not by a late video.
TEST_F(MissionPanel, TheLastRungPaysAndThenTheMissionIsFinished) {
  prefs().setInt(common::Level_Reward_Rank_Level_Character, 8);
  common::save_current_level = 10;
  open();
  EXPECT_EQ(label(2), "10/10");
  EXPECT_EQ(rewardText(2), "+15,00K");
  const long long before = strength();
  press(2);
  EXPECT_EQ(strength(), before + 15000);
  EXPECT_EQ(panel().rungOf(2), 9);
  EXPECT_TRUE(panel().finished(2));
  EXPECT_TRUE(done(2));
  EXPECT_FALSE(caption(2));
  EXPECT_FALSE(adIcon(2));
  EXPECT_FALSE(panel().list_reward_value[2]->node().parent()->activeSelf());
  EXPECT_FALSE(panel().list_button[2]->interactable);
  EXPECT_EQ(label(2), "10/10") << "the last target stays";

  const int coins = common::TotalCoin;
  const long long after = strength();
  panel().claim(2);
  panel().onSuccessReceive(2);  // a video that ends after the last rung
  EXPECT_EQ(strength(), after);
  EXPECT_EQ(common::TotalCoin, coins);
  EXPECT_EQ(panel().rungOf(2), 9);
  EXPECT_EQ(stored(2), 9);
  EXPECT_EQ(Advertisements::instant->TYPE_REWARD, 0) << "a finished mission asks for no video";
}

// Rungs stored at or past the lists' ends are finished and kept as they are; a negative one is
// read as the first rung. A mission number outside 0..5 pays nothing and only stores.
TEST_F(MissionPanel, StoredRungsPastTheEndsAreFinishedAndKept) {
  const int rungs[Control_mission::kMissions] = {14, 40, 9, 30, -3, 1000};
  for (int i = 0; i < Control_mission::kMissions; ++i) prefs().setInt(rungKey(i), rungs[i]);
  common::TotalCoinFullGame = 20000000;
  common::save_number_goto_toilet = 5000;
  open();
  EXPECT_TRUE(logs.has("Failed to read '" + rungKey(4) + "': stored -3 is outside"));
  const int coins = common::TotalCoin;
  const long long power = strength();
  for (int i = 0; i < Control_mission::kMissions; ++i) {
    SCOPED_TRACE(handler(i));
    EXPECT_EQ(panel().finished(i), i != 4);
    if (i == 4) continue;
    EXPECT_TRUE(done(i));
    panel().claim(i);
    panel().onSuccessReceive(i);
  }
  EXPECT_EQ(label(1), "20000000/10000000");
  EXPECT_EQ(label(5), "5000/800");
  panel().onSuccessReceive(-1);
  panel().onSuccessReceive(Control_mission::kMissions);
  EXPECT_EQ(common::TotalCoin, coins);
  EXPECT_EQ(strength(), power);
  for (int i = 0; i < Control_mission::kMissions; ++i) EXPECT_EQ(stored(i), i == 4 ? 0 : rungs[i]) << handler(i);
}

// The ladders' lengths and their ends (a rung lost or added moves every later reward).
TEST_F(MissionPanel, EveryLadderHasItsLengthAndEnds) {
  open();
  struct Ladder {
    const std::vector<int>& targets;
    const std::vector<int>& rewards;
    size_t targetCount, rewardCount;
    int lastTarget, lastReward;
  };
  const Control_mission& m = panel();
  const Ladder ladders[Control_mission::kMissions] = {
      {m.rank_income_reward, m.receive_reward_income, 14, 14, 12000, 29855},
      {m.rank_total_gold_reward, m.receive_reward_totalgold, 17, 17, 10000000, 88855},
      {m.rank_level_character, m.receive_exp_level_character, 9, 10, 10, 25000},
      {m.rank_buy_weapon, m.receive_exp_buy_weapon, 30, 30, 30, 3675},
      {m.rank_eat_food, m.receive_exp_eat_food, 17, 17, 1500, 2050},
      {m.rank_gotoToilet, m.receive_reward_goto_toilet, 17, 17, 800, 185355}};
  for (int i = 0; i < Control_mission::kMissions; ++i) {
    SCOPED_TRACE(handler(i));
    const Ladder& l = ladders[i];
    ASSERT_EQ(l.targets.size(), l.targetCount);
    ASSERT_EQ(l.rewards.size(), l.rewardCount);
    EXPECT_EQ(l.targets.back(), l.lastTarget);
    EXPECT_EQ(l.rewards.back(), l.lastReward);
    EXPECT_TRUE(std::is_sorted(l.targets.begin(), l.targets.end()));
    EXPECT_EQ(Control_mission::rewardKind(i), i == 2 || i == 3 || i == 4 ? 1 : 0);
  }
}

// A new launch on the same store shows the ladders where they were left.
TEST_F(MissionPanel, ARestartKeepsTheRungs) {
  common::save_number_goto_toilet = 3;
  prefs().setInt(common::Number_Goto_Toilet, 3);
  open();
  press(5);
  press(5);
  ASSERT_EQ(label(5), "3/5");
  const int coins = common::TotalCoin;
  restart();
  open();
  EXPECT_EQ(panel().rungOf(5), 2);
  EXPECT_EQ(label(5), "3/5");
  EXPECT_EQ(rewardText(5), "+1,55K");
  EXPECT_EQ(common::TotalCoin, coins);
  EXPECT_TRUE(adIcon(5));
}

}  // namespace
}  // namespace progression::test
