/*
 * Checks the rules of training: what one animation loop credits, how strength becomes levels, what
 * upgrades cost, and how rewards, limits and the idle timer behave. updateInfoPlayer() computes a
 * station's values from the global levels and items, and endOfAnimation() then credits them, so a
 * test that changes a level must compute again before it ends a loop. Results are read from the
 * globals in common, from their stored copies in prefs() and from the canvas. The globals carry
 * over within a test, so loops over cases set what they depend on again in each pass.
 */
#include "game/gym/EventAnimation.h"

#include <nlohmann/json.hpp>

#include "gym_fixture.h"

namespace gym::test {
namespace {

class Training : public GymScene {
 protected:
  void SetUp() override { load(); }
  // One loop-end event of the lifting station, after the station's values were computed.
  void liftLoop() {
    // The order matters: the loop end pays out the values computed last, so a level or item set by
    // the test counts only after this call.
    events().updateInfoPlayer(EventAnimation::kLift);
    events().endOfAnimation("lifting");
  }
};

// One row of boosts and the credit expected from a single lifting loop. Coins and strength are
// listed apart because each has its own doubling, and the 20 % applies to strength alone.
struct LoopCase {
  const char* name;
  int liftLevel;
  bool doubleCoins, doubleEnergy, plus20;
  int coins;
  float strength;
};

// Income is the sum over all four stations (all at level 1 but lifting here); strength is
// the lifting station's alone.
const LoopCase kLoops[] = {
    {"level 1", 1, false, false, false, 4, 1.0f},
    {"double coins", 1, true, false, false, 8, 1.0f},
    {"double energy", 1, false, true, false, 4, 2.0f},
    {"double energy and +20 % (0.4 truncates to 0)", 1, false, true, true, 4, 2.0f},
    {"+20 % of 15 adds 3", 5, false, false, true, 3 + 15, 18.0f},
    {"double energy and +20 % of 30 adds 6", 5, false, true, true, 3 + 15, 36.0f},
};

// At lifting level 5 the loop gives 1 + 2 + 3 + 4 + 5 = 15 strength, and the 20 % adds 3 to make
// 18. Doubling comes first: 30, then 6 more, gives 36. The coins stay at 3 + 15 in both rows.
TEST_F(Training, OneLoopCreditsCoinsAndStrengthByTheBoostsThatRun) {
  for (const LoopCase& c : kLoops) {
    SCOPED_TRACE(c.name);
    common::TotalCoin = common::TotalCoinFullGame = 0;
    common::save_current_exp = 0.0f;
    common::save_level_Lift = c.liftLevel;
    // A boost runs while it has seconds left. No frame passes inside liftLoop(), so the 30 s
    // cannot run down before the credit.
    canvas().time_x2_coin = c.doubleCoins ? 30.0f : 0.0f;
    canvas().time_x2_energy = c.doubleEnergy ? 30.0f : 0.0f;
    common::up_20_percent_exp = c.plus20;
    liftLoop();
    EXPECT_EQ(common::TotalCoin, c.coins);
    EXPECT_EQ(common::TotalCoinFullGame, c.coins);
    EXPECT_FLOAT_EQ(common::save_current_exp, c.strength);
    EXPECT_EQ(prefs().getInt(common::Total_Coin), c.coins);
    EXPECT_EQ(prefs().getInt(common::Save_EXP), static_cast<int>(c.strength));
  }
}

TEST_F(Training, EachStationCountsItsDailyTaskAndOthersCountNone) {
  // Squatting comes twice to show that its counter adds up, and "dancing" is no station, so it
  // must not touch any counter.
  for (const char* name : {"lifting", "running", "boxing", "swating", "swating", "dancing"})
    events().endOfAnimation(name);
  EXPECT_EQ(common::my_daily_task, (Ultility::IntList{0, 0, 1, 1, 0, 1, 2}));
  // Each counter is stored under its own key, made of the prefix and its position; 6 is the
  // squatting one.
  EXPECT_EQ(prefs().getInt(common::DAILY_TASK_PROCESS + "6"), 2);
}

TEST_F(Training, StrengthIsStoredTruncated) {
  common::save_item_lift = 1;  // x1.2
  // 11.7 + 1.2 = 12.9 stays whole in memory, while the store holds an int and gets 12, not 13.
  common::save_current_exp = 11.7f;
  liftLoop();
  EXPECT_NEAR(common::save_current_exp, 12.9f, 1e-4f);
  EXPECT_EQ(prefs().getInt(common::Save_EXP), 12);
}

TEST_F(Training, AtMostOneLevelPerLoopAndTheExcessCarriesOver) {
  // Each loop adds 1 and then takes off one threshold at most: 1501 - 40 = 1461, 1462 - 280 =
  // 1182, 1183 - 870 = 313. A credit that kept levelling while it could would reach level 4 in the
  // first loop.
  common::save_current_exp = 1500.0f;  // past the thresholds of levels 1, 2 and 3 (40, 280, 870)
  liftLoop();
  EXPECT_EQ(common::save_current_level, 2);
  EXPECT_FLOAT_EQ(common::save_current_exp, 1461.0f);
  EXPECT_EQ(common::money_target_daily_task[0], 5550 * 2);  // the coin targets follow a trained level
  EXPECT_EQ(prefs().getInt(common::Save_Level), 2);
  liftLoop();
  EXPECT_EQ(common::save_current_level, 3);
  EXPECT_FLOAT_EQ(common::save_current_exp, 1182.0f);
  liftLoop();
  EXPECT_EQ(common::save_current_level, 4);
  EXPECT_FLOAT_EQ(common::save_current_exp, 313.0f);
  EXPECT_EQ(canvas().cur_lvl->text, "4");
  EXPECT_EQ(canvas().next_lvl->text, "5");
  EXPECT_NEAR(canvas().sc_info_level->fillAmount, 313.0f / 1940.0f, 1e-5f);
}

TEST_F(Training, TheRemoteThresholdsReplaceTheDefaultsAndTheTableEndStopsTheLevel) {
  EXPECT_EQ(events().list_rank_level, common::defaultRankExp());  // the game's one curve
  // The index is the level: level 1 needs 2 and level 2 needs 3, while level 3 has no entry and so
  // no way up.
  common::rank_exp_player = {0, 2, 3};
  // The tables are built from the globals, so new thresholds count only after this call.
  events().prepareTrainingTables();
  common::save_current_exp = 1.0f;
  liftLoop();  // 2 >= 2
  EXPECT_EQ(common::save_current_level, 2);
  for (int i = 0; i < 3; ++i) liftLoop();  // 3 >= 3 at the third
  EXPECT_EQ(common::save_current_level, 3);
  // Strength still grows at the last level, from 0 to 5, with nothing taken off; the bar shows
  // full.
  for (int i = 0; i < 5; ++i) liftLoop();  // no threshold for level 3: it stays
  EXPECT_EQ(common::save_current_level, 3);
  EXPECT_FLOAT_EQ(common::save_current_exp, 5.0f);
  EXPECT_FLOAT_EQ(canvas().sc_info_level->fillAmount, 1.0f);
}

TEST_F(Training, FightsCreditNothing) {
  // Both fight states play through the same loop end, and neither may earn coins or strength.
  for (STATUS s : {STATUS::FIGHTING, STATUS::SLAPING}) {
    character()->_status = s;
    liftLoop();
  }
  EXPECT_EQ(common::TotalCoin, 0);
  EXPECT_EQ(common::save_current_exp, 0.0f);
}

TEST_F(Training, ValuesSumEveryStationAndExtendTheShortTablesPastLevelFifty) {
  // With no station chosen the income, damage and health are still summed over all four (1, 4 and
  // 10 each at level 1), but there is no strength to gain.
  events().updateInfoPlayer(EventAnimation::kNone);
  EXPECT_EQ(events().Unit_InCome, 4);
  EXPECT_EQ(events().Unit_Dame, 16);
  EXPECT_EQ(events().Unit_HP, 40);
  EXPECT_EQ(events().Unit_Exp, 0.0f);
  common::save_level_Boxing = 52;  // two levels beyond the 50 entries of damage and health
  common::save_item_box = 6;       // x2.2
  events().updateInfoPlayer(EventAnimation::kBoxing);
  // Strength is the sum 1 + ... + 52 = 1378 times 2.2, about 3031.6.
  EXPECT_NEAR(common::Unit_Exp, 2.2f * 52 * 53 / 2, 0.01f);
  // The boxing part is 208 + 2652 = 2860, and the other three stations add 4 each, for 2872 in
  // all.
  EXPECT_EQ(events().Unit_Dame, 3 * 4 + (52 * 4 + 52 * 51));  // 4 + 2i, i < 52
  // Health grows in steps of 5 from 10: 520 + 6630 = 7150 for boxing, plus 30, makes 7180.
  EXPECT_EQ(events().Unit_HP, 3 * 10 + (52 * 10 + 5 * 52 * 51 / 2));
  EXPECT_EQ(common::save_my_health, events().Unit_HP);
  EXPECT_EQ(common::save_dame, events().Unit_Dame);
}

TEST_F(Training, PricesFollowTheRateBlocks) {
  // The levels are picked around the tens, where the rate changes: 1375 at level 9 but 3300 at
  // level 10, and 10500 at 19 but 17325 at 20.
  const std::pair<int, int> prices[] = {{1, 75},      {2, 150},     {3, 250},    {9, 1375},   {10, 3300},
                                        {19, 10500},  {20, 17325},  {29, 34875}, {30, 37200}, {39, 61500},
                                        {49, 127500}, {59, 228750}, {69, 372750}};
  // The index is the level being left, so entry 69 is the last price and buys level 70.
  ASSERT_EQ(events().gold_need_update.size(), 70u);
  for (auto [level, price] : prices) EXPECT_EQ(events().gold_need_update[level], price) << "level " << level;
  EXPECT_FLOAT_EQ(events().scale_training[6], 2.2f);
}

TEST_F(Training, AnUpgradeChargesTheLevelsPriceAndStoresTheNewLevel) {
  common::TotalCoin = 100;
  common::TotalCoinFullGame = 500;
  // The training time counts from one upgrade to the next, so a bought level has to set it back to
  // zero.
  common::time_upgrade_run = 42.7f;
  events().onTouchUpdateRun();
  EXPECT_EQ(common::save_level_Run, 2);
  EXPECT_EQ(common::TotalCoin, 25);
  EXPECT_EQ(common::TotalCoinFullGame, 500);  // spending never lowers the whole-game total
  EXPECT_EQ(prefs().getInt(common::Save_Lvl_Run), 2);
  EXPECT_EQ(prefs().getInt(common::Total_Coin), 25);
  EXPECT_EQ(common::time_upgrade_run, 0.0f);
  EXPECT_EQ(events().Unit_InCome, 3 + 3);  // the treadmill now adds 1 + 2
}

TEST_F(Training, TheLastLevelsPriceAndThenTheMaxLevelMessage) {
  common::save_level_Swat = 69;
  // Exactly the price of level 69, which must be enough and leave nothing.
  common::TotalCoin = 372750;
  events().onTouchUpdateSwat();
  EXPECT_EQ(common::save_level_Swat, 70);
  EXPECT_EQ(common::TotalCoin, 0);
  // Far more than any price, so the refusal can only come from the level.
  common::TotalCoin = 10'000'000;
  events().onTouchUpdateSwat();
  EXPECT_EQ(common::save_level_Swat, 70);
  EXPECT_EQ(common::TotalCoin, 10'000'000);
  EXPECT_EQ(message(), "Max Level Update!!!!");
}

TEST_F(Training, WithoutCoinsTheFirstTryOffersAFreeUpgradeAndLaterTriesShowThePrice) {
  // The balance is 0 here. The first failed try opens the offer in place of a message, and the
  // stored counter makes later tries name the price.
  events().onTouchUpdateBoxing();
  EXPECT_EQ(message(), "");
  EXPECT_TRUE(panelShown("TutorialUpdateUI"));  // the free-upgrade offer
  EXPECT_EQ(common::isTutorialUpdateNotEnough, 1);
  EXPECT_EQ(prefs().getInt(common::Show_tutorial_Update_Item_Not_Enough_Money), 1);
  EXPECT_TRUE(common::isShowFirstTutorialEat);
  EXPECT_TRUE(common::isShowFirstTutorialToilet);
  events().onTouchUpdateBoxing();
  EXPECT_EQ(message(), "需要 75 金币去升级!");
  // The message takes its price from the current level: 3300 at level 10, shortened to "3,30K".
  common::save_level_Boxing = 10;
  events().onTouchUpdateBoxing();
  EXPECT_EQ(message(), "需要 3,30K 金币去升级!");
  EXPECT_EQ(common::save_level_Boxing, 10);
  // The offer has been used up, so the check must now refuse it.
  EXPECT_FALSE(events().CheckShowTutorialUpdateFreeItem());
}

TEST_F(Training, BonusHealthSurvivesTheNextUpgrade) {
  // The bonus is kept apart from the station health and added on each computation: 40 + 30 = 70
  // now. After the upgrade boxing gives 10 + 15, so the total is 55 + 30 = 85. A bonus written
  // only into the total would be lost there.
  events().addItemHP(30, 0.0f);
  EXPECT_EQ(common::save_my_health, 40 + 30);  // every station at level 1, plus the bonus
  EXPECT_EQ(prefs().getInt(common::Save_My_Heath_Other), 30);
  common::TotalCoin = 75;
  events().onTouchUpdateBoxing();
  EXPECT_EQ(common::save_my_health, 30 + 40 + 15);  // bonus + every station's health
}

TEST_F(Training, RewardCreditsCoinsOrStrengthAndAZeroCreditsNothing) {
  // The first argument picks the reward, 0 for coins and 1 for strength.
  events().addItemEarn(0, 0, 0.0f);
  events().addItemEarn(1, 0, 0.0f);
  EXPECT_EQ(common::TotalCoin, 0);
  // The balance is checked with no frame run in between, so the last argument, 0.5, must not hold
  // back the credit itself.
  events().addItemEarn(0, 250, 0.5f);
  EXPECT_EQ(common::TotalCoin, 250);
  EXPECT_EQ(common::TotalCoinFullGame, 250);
  EXPECT_EQ(prefs().getInt(common::Total_Coin_Full_Game), 250);
  events().addItemEarn(1, 45, 0.0f);  // past level 1's 40: one level, the rest carried
  EXPECT_EQ(common::save_current_level, 2);
  EXPECT_FLOAT_EQ(common::save_current_exp, 5.0f);
  EXPECT_EQ(common::money_target_daily_task[0], 5550);  // a reward leaves the coin targets alone
  EXPECT_EQ(prefs().getInt(common::Save_Level), 2);
}

TEST_F(Training, ANegativeRewardLowersOnlyTheBalanceAndNeverBelowZero) {
  gr::Node& layer = node("Effect_earn");
  // The layer already has children, so the first new label sits at this index.
  const size_t templates = layer.children().size();
  common::TotalCoin = 500;
  common::TotalCoinFullGame = 800;
  events().addItemEarn(0, -200, 0.0f);
  EXPECT_EQ(common::TotalCoin, 300);
  EXPECT_EQ(common::TotalCoinFullGame, 800);  // the lifetime total never falls
  EXPECT_EQ(prefs().getInt(common::Total_Coin), 300);
  EXPECT_EQ(prefs().getInt(common::Total_Coin_Full_Game), 800);
  ASSERT_EQ(layer.children().size(), templates + 1);
  EXPECT_EQ(layer.children()[templates]->getComponentInChildren<gr::Text>(true)->text, "-200");
  // Takes 1000 from 300: the balance stops at 0 and does not go to -700.
  events().addItemEarn(0, -1000, 0.0f);
  EXPECT_EQ(common::TotalCoin, 0);
  EXPECT_EQ(common::TotalCoinFullGame, 800);
  events().addItemEarn(0, 50, 0.0f);  // a gain still raises both
  EXPECT_EQ(common::TotalCoin, 50);
  EXPECT_EQ(common::TotalCoinFullGame, 850);
}

// The store keeps 32-bit ints: every counter stops at the limit instead of wrapping negative.
TEST_F(Training, CountersStopAtTheIntLimitInsteadOfWrapping) {
  constexpr int kMax = 2'147'483'647;
  for (bool doubled : {false, true}) {
    SCOPED_TRACE(doubled ? "double coins" : "plain loop");
    // Two below the limit, so both the plain 4 coins and the doubled 8 would run past it.
    common::TotalCoin = common::TotalCoinFullGame = kMax - 2;
    canvas().time_x2_coin = doubled ? 30.0f : 0.0f;
    liftLoop();
    EXPECT_EQ(common::TotalCoin, kMax);
    EXPECT_EQ(common::TotalCoinFullGame, kMax);
    EXPECT_EQ(prefs().getInt(common::Total_Coin), kMax);
  }
  events().addItemEarn(0, kMax, 0.0f);
  EXPECT_EQ(common::TotalCoin, kMax);
  // health: the bonus and the total built on it
  common::save_other_my_hp = kMax - 5;
  // The bonus starts 5 below the limit, so adding 100 would overflow it by 95.
  events().addItemHP(100, 0.0f);
  EXPECT_EQ(common::save_other_my_hp, kMax);
  EXPECT_EQ(prefs().getInt(common::Save_My_Heath_Other), kMax);
  // The bonus alone is at the limit now, and the station health added on top must not wrap the
  // sum.
  events().updateInfoPlayer(EventAnimation::kNone);
  EXPECT_EQ(common::save_my_health, kMax);
  // strength past the int range is stored at the limit
  common::save_current_level = 40;  // the top of the curve: no level to take it away
  common::save_current_exp = 3.0e9f;
  events().addItemEarn(1, 1, 0.0f);
  EXPECT_EQ(prefs().getInt(common::Save_EXP), kMax);
  // prices from a huge remote rate
  common::rate_gold_require = "2000000000";
  events().prepareTrainingTables();
  // The first price is the rate itself and still fits; those further up pass the int range and
  // must stop at the limit instead of turning negative.
  EXPECT_EQ(events().gold_need_update[0], 2'000'000'000);
  for (int price : events().gold_need_update) EXPECT_GT(price, 0);
  EXPECT_EQ(events().gold_need_update[69], kMax);
  // a training time past the int range goes into the upgrade's report whole
  common::time_upgrade_run = 1.0e12f;
  // The huge rate is still in force, so only a full balance is sure to cover level 1's price.
  common::TotalCoin = kMax;
  events().onTouchUpdateRun();
  EXPECT_EQ(common::save_level_Run, 2);
}

TEST_F(Training, AnUpgradeTapWithALevelBelowThePriceTableStartsFromLevelOne) {
  // The last value is the smallest int. It is written as a subtraction because 2147483648 on its
  // own does not fit an int.
  const int below[] = {0, -5, -2'147'483'647 - 1};
  for (int level : below) {
    SCOPED_TRACE(level);
    // Cleared in each pass, so the message found below belongs to this level and not to the one
    // before.
    logs.clear();
    common::save_level_Boxing = level;
    common::TotalCoin = 75;  // level 1's price
    // The level is raised to 1 before the price is looked up: 75 coins are charged and the result
    // is level 2, whatever the value below 1 was. The log names the value as it was found.
    events().onTouchUpdateBoxing();
    EXPECT_EQ(common::save_level_Boxing, 2);
    EXPECT_EQ(common::TotalCoin, 0);
    EXPECT_EQ(prefs().getInt(common::Save_Lvl_Boxing), 2);
    EXPECT_TRUE(logs.has("Failed to upgrade 'PelmaquorinSave_Lvl_Boxing': level " + std::to_string(level)));
  }
  // At or above the top level nothing may change, and the largest int must not wrap when one is
  // added.
  for (int level : {70, 71, 2'147'483'647}) {
    SCOPED_TRACE(level);
    common::save_level_Boxing = level;
    common::TotalCoin = 10'000'000;
    events().onTouchUpdateBoxing();
    EXPECT_EQ(common::save_level_Boxing, level);
    EXPECT_EQ(common::TotalCoin, 10'000'000);
    EXPECT_EQ(message(), "Max Level Update!!!!");
  }
  // The values of a level past the tables are those of the top level.
  common::save_level_Swat = common::save_level_Lift = common::save_level_Run = 1;
  common::save_level_Boxing = 2'000'000'000;
  events().updateInfoPlayer(EventAnimation::kBoxing);
  // Boxing counts as level 70 here: 70 * 71 / 2 = 2485, plus 1 from each of the other three
  // stations.
  EXPECT_EQ(events().Unit_InCome, 3 + 70 * 71 / 2);
}

TEST_F(Training, FloatingLabelsRiseAndAreGone) {
  gr::Node& layer = node("Effect_earn");
  const size_t templates = layer.children().size();
  events().addItemEarn(0, 1500, 0.0f);
  liftLoop();
  ASSERT_EQ(layer.children().size(), templates + 3);  // reward, coin, strength icon
  EXPECT_EQ(layer.children()[templates]->getComponentInChildren<gr::Text>(true)->text, "+1,50K");
  // By now the labels have finished rising, and only the nodes that were there at the start may
  // remain.
  seconds(3.5f);
  EXPECT_EQ(layer.children().size(), templates);
}

TEST_F(Training, TheIdleTimerRunsOnlyWhenBothSwitchesAreOn) {
  // Both switches are still off, so the call must not start the count.
  events().startCountTimeNoTouchInTraining();
  EXPECT_FALSE(events().is_start_count_no_touch);
  common::show_inter_after_3minute = common::ad_inter_3_on_off = true;
  events().startCountTimeNoTouchInTraining();
  seconds(10.0f);
  EXPECT_NEAR(events().count_no_touch, 10.0f, 0.05f);
  // 10 + 20.5 s goes just past the 30 s limit.
  seconds(20.5f);  // 30 s reached: the interstitial is asked for and the count restarts
  EXPECT_FALSE(events().is_start_count_no_touch);
  EXPECT_EQ(events().count_no_touch, 0.0f);
}

TEST_F(Training, AModelThatIsNotThePlayersIgnoresEveryEvent) {
  const nlohmann::json npcDesc = {{"name", "NPC"}, {"components", {{{"type", "EventAnimation"}, {"isPlayer", false}}}}};
  gr::Node* npc = engine.scene().instantiate(npcDesc, nullptr, "test");
  auto* other = npc->getComponent<EventAnimation>();
  // Creating a second model must not take over Instants, which the other code uses to reach the
  // player's.
  EXPECT_EQ(EventAnimation::Instants, &events());
  // For the player's model this same event would credit a lifting loop.
  other->onAnimationEvent({"endOfAnimation", "lifting", 0, 0.0f});
  EXPECT_EQ(common::TotalCoin, 0);
}

}  // namespace
}  // namespace gym::test
