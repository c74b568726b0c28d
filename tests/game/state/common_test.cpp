/*
 * Checks how the game's static state in `common` is loaded from and written to a prefs store. A
 * test puts values into an in-memory store, calls loadAtGymStart() with recording hooks, then
 * reads the static fields and the captured log. Damaged text is repaired entry by entry and
 * numbers outside their range move to the nearest bound, with the key named in the log in both
 * cases. Because the state is shared by the whole process, it is reset around each fixture test,
 * and loops that reuse the store clear whatever could carry over.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/state/common.h"
#include "support/case_name.h"

using Ultility::common;

namespace {

// Lends its own store, log capture and hooks to process-wide state, so SetUp and TearDown have to
// mirror each other.
class CommonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    common::resetToDefaults();
    common::attachPrefs(&prefs);
    // The capture lambda holds `this` and appends each message with a line break, so one string
    // search covers everything logged since the last clear.
    gr::log::setCapture(
        [this](gr::log::Level, std::string_view, std::string_view m) { logged += std::string(m) + "\n"; });
  }
  // The logger and `common` both point into this fixture; they must let go before its members are
  // destroyed, or the next log line or save would use freed memory.
  void TearDown() override {
    gr::log::setCapture(nullptr);
    common::attachPrefs(nullptr);
    common::resetToDefaults();
  }
  std::vector<std::string> calls;
  // The hooks leave a trace in `calls`: the girl index, the labels, and the aura, which is
  // expected only when a boost is still running.
  Ultility::GymStartHooks hooks{[this](int g) { calls.push_back("girls " + std::to_string(g)); },
                                [this] { calls.push_back("labels"); }, [this] { calls.push_back("aura"); }};
  gr::MemoryPrefs prefs;
  std::string logged;
};

TEST_F(CommonTest, FirstLaunchDefaults) {
  common::loadAtGymStart(hooks);
  EXPECT_EQ(common::TotalCoin, 0);
  EXPECT_EQ(common::save_current_level, 1);
  for (int level :
       {common::save_level_Lift, common::save_level_Swat, common::save_level_Run, common::save_level_Boxing})
    EXPECT_EQ(level, 1);
  EXPECT_EQ(common::save_hungry, 1000.0f);
  EXPECT_EQ(common::save_toilet, 400.0f);
  EXPECT_EQ(common::current_hat, 6);
  ASSERT_EQ(common::list_my_hat.size(), 17u);
  EXPECT_EQ(common::list_my_hat[16], "16_0");
  EXPECT_EQ(common::joinList(common::item_box_can_use), "1,0,0,0,0,0,0");
  EXPECT_FALSE(common::is_receive_gift_noel);
  EXPECT_TRUE(common::isCountTimeThreePersonTraining);
  // No boost is stored on a first launch, so the aura hook must not run.
  EXPECT_EQ(calls, (std::vector<std::string>{"girls 0", "labels"}));
  EXPECT_EQ(common::money_target_daily_task[4], 7530);
}

// The literal texts are the point: with a changed key, values already saved under the old one
// would no longer be found and would load as defaults.
TEST_F(CommonTest, KeysAreThePrefixedTextsAndTheCoinTotalsAreBare) {
  EXPECT_EQ(common::Save_Hungry, "PelmaquorinSave_Hungry");
  EXPECT_EQ(common::SaveDayWinSteack, "Pelmaquorinsave_day_steak");
  EXPECT_EQ(common::DataKey_RemoveAds, "PelmaquorinRemoveAds");
  EXPECT_EQ(common::Total_Coin, "Total_Coin");
  common::TotalCoin = 120;
  common::TotalCoinFullGame = 500;
  common::Update_Gold_Coin();
  EXPECT_EQ(prefs.getInt("Total_Coin"), 120);
  EXPECT_EQ(prefs.getInt("Total_Coin_Full_Game"), 500);
}

TEST_F(CommonTest, LoadsAPreparedStoreAndReentryDoesNotCompound) {
  prefs.setInt("PelmaquorinSave_Level", 4);
  prefs.setInt("PelmaquorinSave_EXP", 12);
  prefs.setInt("PelmaquorinSave_Is_Receive_Noel", 0);  // present, even as 0: received
  prefs.setString("PelmaquorinSave_Lis_My_Hat", "0_2,1_0,2_5");
  prefs.setString("PelmaquorinSave_List_Item_Run_Can_Use", "1,1,0,0,0,0,1");
  prefs.setString("PelmaquorinSAVE_TIME_20_PERCENT_EXP", "42.5");
  prefs.setInt("PelmaquorinDAILY_TASK_PROCESS_3", 9);
  prefs.setInt("PelmaquorinSave_Current_Girl", 2);
  // The second load must give the same result as the first. Scaling the rewards in place, for
  // instance, would turn 5550 * 4 into 5550 * 16. Clearing `calls` leaves only the last pass in
  // the hook check.
  for (int pass = 0; pass < 2; ++pass) {
    calls.clear();
    common::loadAtGymStart(hooks);
  }
  EXPECT_EQ(common::save_current_level, 4);
  EXPECT_EQ(common::save_current_exp, 12.0f);
  EXPECT_TRUE(common::is_receive_gift_noel);
  // A short list keeps its entries and gets the missing hats at count 0.
  ASSERT_EQ(common::list_my_hat.size(), 17u);
  // 19 characters cover the first five entries: three stored ones and two filled in.
  EXPECT_EQ(common::joinList(common::list_my_hat).substr(0, 19), "0_2,1_0,2_5,3_0,4_0");
  EXPECT_EQ(common::list_my_hat[16], "16_0");
  EXPECT_EQ(common::joinList(common::item_run_can_use), "1,1,0,0,0,0,1");
  // The stored 42.5 seconds of boost are what switch this flag on, and with it the aura hook
  // expected below.
  EXPECT_TRUE(common::up_20_percent_exp);
  EXPECT_FLOAT_EQ(common::count_time_20_exp, 42.5f);
  EXPECT_EQ(common::my_daily_task[3], 9);
  EXPECT_EQ(common::money_target_daily_task[0], 5550 * 4);
  EXPECT_EQ(calls, (std::vector<std::string>{"girls 2", "labels", "aura"}));
}

TEST_F(CommonTest, TutorialForcesTheLiftingStationBackToLevelOne) {
  prefs.setInt("PelmaquorinSave_Lvl_Lift", 5);
  common::isTutorial = true;
  common::loadAtGymStart(hooks);
  EXPECT_EQ(common::save_level_Lift, 1);
  // The forced level is also written back, so the stored 5 is gone after the tutorial load.
  EXPECT_EQ(prefs.getInt("PelmaquorinSave_Lvl_Lift"), 1);
}

struct DamagedCase {
  const char* key;
  const char* stored;
};

// CommonTest has no parameter of its own; mixing in WithParamInterface adds one while keeping its
// store and log capture.
class DamagedStoreTest : public CommonTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedStoreTest, DamagedTextFallsBackToItsDefaultAndSparesTheOtherKeys) {
  prefs.setString(GetParam().key, GetParam().stored);
  // An intact key beside the damaged one, to show that one bad text does not stop the rest of the
  // load.
  prefs.setInt("Total_Coin", 777);
  common::loadAtGymStart(hooks);
  EXPECT_EQ(common::TotalCoin, 777);
  // The same results hold for every case: in "1,x,0" the bad flag and the absent ones take their
  // defaults, and from the nine-entry list the two extra entries are dropped.
  EXPECT_EQ(common::joinList(common::item_box_can_use), "1,0,0,0,0,0,0");
  EXPECT_EQ(common::list_my_hat.size(), 17u);
  EXPECT_EQ(common::count_time_20_exp, 0.0f);
  EXPECT_NE(logged.find(GetParam().key), std::string::npos) << logged;
}

INSTANTIATE_TEST_SUITE_P(Keys, DamagedStoreTest,
                         ::testing::Values(DamagedCase{"PelmaquorinSave_List_Item_Box_Can_Use", "1,x,0"},
                                           DamagedCase{"PelmaquorinSave_List_Item_Box_Can_Use", "1,0,0,0,0,0,0,0,0"},
                                           DamagedCase{"PelmaquorinSave_Lis_My_Hat", "0_0,garbage"},
                                           DamagedCase{"PelmaquorinSAVE_TIME_20_PERCENT_EXP", "soon"}),
                         [](const auto& info) {
                           // Cuts the 11-letter prefix the keys share. The stored text is added
                           // because two cases use the same key and test names must differ.
                           return gr::test::caseName(std::string(info.param.key).substr(11) + "_" + info.param.stored);
                         });

// ---------------------------------------------------------------- lists, entry by entry

struct ListCase {
  // Shown by SCOPED_TRACE, so a failure inside the loop tells which row it came from.
  const char* name;
  const char* stored;
  const char* loaded;              // the list after the load
  std::vector<const char*> named;  // entries the log names
};

// Can-use lists: seven 0/1 flags; a bad entry keeps its default (1 for the starter, else 0).
const ListCase kCanUseCases[] = {
    {"one bad flag", "1,x,1,0,0,0,1", "1,0,1,0,0,0,1", {"entry 1"}},
    {"a flag that is not 0 or 1", "1,1,2,1,-1,0,0", "1,1,0,1,0,0,0", {"entry 2", "entry 4"}},
    {"a bad starter", "?,1,1,1,1,1,1", "1,1,1,1,1,1,1", {"entry 0"}},
    {"short: the rest default", "1,1", "1,1,0,0,0,0,0", {}},
    {"long: the extra entries left out", "1,0,1,0,1,0,1,1,1", "1,0,1,0,1,0,1", {"entry 7", "entry 8"}},
    {"empty entries", "1,,1,,,,", "1,0,1,0,0,0,0", {"entry 1", "entry 3"}},
    {"spaces are damage", "1, 1,1", "1,0,1,0,0,0,0", {"entry 1"}},
};

// The state is not reset between rows, so each load must replace the whole list left by the row
// before it.
TEST_F(CommonTest, ADamagedCanUseListIsRecoveredEntryByEntry) {
  for (const ListCase& c : kCanUseCases) {
    SCOPED_TRACE(c.name);
    logged.clear();
    prefs.setString(common::Save_List_Item_Lift_Can_Use, c.stored);
    common::loadAtGymStart(hooks);
    EXPECT_EQ(common::joinList(common::item_lift_can_use), c.loaded);
    // The search text is the quoted key followed by the entry number, so damage reported for
    // another list does not count.
    for (const char* entry : c.named)
      EXPECT_NE(logged.find("'PelmaquorinSave_List_Item_Lift_Can_Use' " + std::string(entry)), std::string::npos)
          << logged;
    // A short list is not damage: the missing flags get their defaults and nothing about a can-use
    // list is logged.
    if (c.named.empty()) {
      EXPECT_EQ(logged.find("Can_Use"), std::string::npos) << logged;
    }
    EXPECT_EQ(common::joinList(common::item_box_can_use), "1,0,0,0,0,0,0");  // other lists untouched
  }
}

// The hat list: entry i is "i_<count>"; a bad entry is that hat at count 0.
const ListCase kHatCases[] = {
    {"one bad entry", "0_3,garbage,2_1", "0_3,1_0,2_1", {"entry 1"}},
    {"a negative count", "0_3,1_-4,2_1", "0_3,1_0,2_1", {"entry 1"}},
    {"an entry in the wrong place", "0_3,2_2,2_1", "0_3,1_0,2_1", {"entry 1"}},
    {"a missing count", "0_3,1_,2_1", "0_3,1_0,2_1", {"entry 1"}},
    {"a number past int", "0_3,1_99999999999,2_1", "0_3,1_0,2_1", {"entry 1"}},
    {"too many fields", "0_3,1_2_3,2_1", "0_3,1_0,2_1", {"entry 1"}},
};

TEST_F(CommonTest, ADamagedHatListIsRecoveredEntryByEntryAndAShortOneIsFilledUp) {
  for (const ListCase& c : kHatCases) {
    SCOPED_TRACE(c.name);
    logged.clear();
    prefs.setString(common::Save_Lis_My_Hat, c.stored);
    common::loadAtGymStart(hooks);
    ASSERT_EQ(common::list_my_hat.size(), 17u);
    // The rows spell out just the first three hats, so only that much of the joined list is
    // compared; the size and the last entry cover the filled-in part.
    EXPECT_EQ(common::joinList(common::list_my_hat).substr(0, std::string(c.loaded).size()), c.loaded);
    EXPECT_EQ(common::list_my_hat[16], "16_0");
    for (const char* entry : c.named)
      EXPECT_NE(logged.find("'PelmaquorinSave_Lis_My_Hat' " + std::string(entry)), std::string::npos) << logged;
  }
  // A list longer than the hat table keeps the 17 hats and names what it leaves out.
  logged.clear();
  // Valid indices are 0 to 16, so the appended "17_4" is the first entry past the table.
  prefs.setString(common::Save_Lis_My_Hat, common::joinList(Ultility::defaultHatList()) + ",17_4");
  common::loadAtGymStart(hooks);
  EXPECT_EQ(common::list_my_hat, Ultility::defaultHatList());
  EXPECT_NE(logged.find("'PelmaquorinSave_Lis_My_Hat' entry 17"), std::string::npos) << logged;
}

// ---------------------------------------------------------------- range checks

struct RangeCase {
  // Points at the key string instead of copying it, so the string has to live as long as the table
  // of cases.
  const std::string* key;
  int stored;
  // A plain function instead of a value, because the field has to be read after the load and the
  // fields differ in type.
  int (*loaded)();
  int expected;
};

int liftLevel() { return common::save_level_Lift; }
int runLevel() { return common::save_level_Run; }
int boxingLevel() { return common::save_level_Boxing; }
int level() { return common::save_current_level; }
int coins() { return common::TotalCoin; }
int hat() { return common::current_hat; }
// The cast drops any fraction, which loses nothing here since the expected values are whole
// numbers.
int hungry() { return static_cast<int>(common::save_hungry); }
int toilet() { return static_cast<int>(common::save_toilet); }
int girl() { return common::current_girl; }
int slapLadder() { return common::save_enemy_slap; }
int firstToilet() { return common::isTutorialFirstToilet; }
int task3() { return common::my_daily_task[3]; }
int strength() { return static_cast<int>(common::save_current_exp); }
int liftSeconds() { return static_cast<int>(common::time_upgrade_lift); }

TEST_F(CommonTest, AStoredNumberOutsideItsTableLoadsAsTheNearestValidValueAndTheLogNamesTheKey) {
  // Builds the key of daily task 3 from the shared stem; being static, it stays valid for the
  // pointer kept in the table below.
  static const std::string kTask3 = common::DAILY_TASK_PROCESS + "3";
  const RangeCase cases[] = {
      {&common::Save_Lvl_Lift, -5, liftLevel, 1},
      {&common::Save_Lvl_Run, 0, runLevel, 1},
      {&common::Save_Lvl_Boxing, 2'000'000'000, boxingLevel, 71},  // 70 bought and the free one
      {&common::Save_Level, -3, level, 1},
      {&common::Save_Level, 99999, level, 40},  // one past the last threshold of the curve
      {&common::Total_Coin, -100, coins, 0},
      {&common::Save_Current_Hat, 40, hat, 16},
      {&common::Save_Hungry, 5000, hungry, 1000},
      {&common::Save_Toilet, -1, toilet, 0},
      {&common::Save_Current_Girl, 9, girl, 3},
      {&common::Save_Enemy_Slap, 0, slapLadder, 1},
      {&common::Show_tutorial_First_Toilet, 7, firstToilet, 1},
      {&kTask3, -2, task3, 0},
      {&common::Save_EXP, -40, strength, 0},
      {&common::Show_Time_Upgrade_Lift, -9, liftSeconds, 0},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(*c.key + " = " + std::to_string(c.stored));
    // Both the fields and the store are cleared, so each row loads with a single stored key.
    // Otherwise an earlier bad value would be reported again and hide a missing message.
    common::resetToDefaults();
    prefs.deleteAll();
    logged.clear();
    prefs.setInt(*c.key, c.stored);
    common::loadAtGymStart(hooks);
    EXPECT_EQ(c.loaded(), c.expected);
    // The log must give the value as stored, not the corrected one: a lift level of -5 loads as 1,
    // but the message says "stored -5".
    EXPECT_NE(logged.find("Failed to read '" + *c.key + "': stored " + std::to_string(c.stored)), std::string::npos)
        << logged;
  }
  // Values inside their range load as stored, without a word.
  prefs.deleteAll();
  logged.clear();
  // These three sit exactly on their upper bounds, so they show that the limits are inclusive: 71,
  // 40 and the largest int.
  prefs.setInt(common::Save_Lvl_Lift, 71);
  prefs.setInt(common::Save_Level, 40);
  prefs.setInt(common::Total_Coin, 2'147'483'647);
  common::loadAtGymStart(hooks);
  EXPECT_EQ(common::save_level_Lift, 71);
  EXPECT_EQ(common::save_current_level, 40);
  EXPECT_EQ(common::TotalCoin, 2'147'483'647);
  // Checks the whole log, so even a message about a key that was never stored would fail here.
  EXPECT_EQ(logged, "");
}

TEST_F(CommonTest, TheStoredBoostIsAtMostOneFullBoost) {
  // Anything above 300 seconds, infinity included, becomes 300, a negative time becomes 0, and
  // 120.5 is kept with its fraction.
  const std::pair<const char*, float> cases[] = {{"1e9", 300.0f}, {"-5", 0.0f}, {"inf", 300.0f}, {"120.5", 120.5f}};
  for (auto [stored, expected] : cases) {
    SCOPED_TRACE(stored);
    common::resetToDefaults();
    prefs.setString(common::SAVE_TIME_20_PERCENT_EXP, stored);
    common::loadAtGymStart(hooks);
    EXPECT_FLOAT_EQ(common::count_time_20_exp, expected);
    // The flag follows the corrected time: -5 loads as 0 and so leaves the boost off.
    EXPECT_EQ(common::up_20_percent_exp, expected > 0.0f);
  }
  // The log is not cleared inside the loop, so this asks for at least one message over the four
  // cases, not one from each.
  EXPECT_NE(logged.find("'PelmaquorinSAVE_TIME_20_PERCENT_EXP': stored"), std::string::npos) << logged;
}

TEST_F(CommonTest, DailyTaskRewardsStopAtTheIntLimitForAnyLevel) {
  common::save_current_level = 1'000'000;  // 5550 x 10^6 is past 2^31
  common::recomputeDailyTaskMoney();
  // 5550 times a million is 5.55 billion, more than an int can hold; the reward must stop at the
  // limit instead of wrapping to a negative amount.
  for (int money : common::money_target_daily_task) EXPECT_EQ(money, 2'147'483'647);
  common::save_current_level = 3;
  common::recomputeDailyTaskMoney();
  // Rewards are worked out again from their base amounts, so the earlier limit leaves no trace:
  // 5550 * 3 = 16650.
  EXPECT_EQ(common::money_target_daily_task[0], 5550 * 3);
}

TEST_F(CommonTest, DailyTaskSavesAndResets) {
  // Each call adds one to the stored progress, so two calls leave 2, while save_receive_task()
  // marks its task with a 1.
  common::save_my_daily_task(2);
  common::save_my_daily_task(2);
  common::save_receive_task(6);
  common::save_my_daily_task(7);  // out of range: ignored
  EXPECT_EQ(prefs.getInt("PelmaquorinDAILY_TASK_PROCESS_2"), 2);
  EXPECT_EQ(prefs.getInt("PelmaquorinDAILY_TASK_RECEIVE_6"), 1);
  common::reset_my_daily_task();
  common::reset_receive_daily_task();
  // The fallback of -1 tells a stored 0 from a missing key: the reset must write zeros, not delete
  // the entries.
  EXPECT_EQ(prefs.getInt("PelmaquorinDAILY_TASK_PROCESS_2", -1), 0);
  EXPECT_EQ(prefs.getInt("PelmaquorinDAILY_TASK_RECEIVE_6", -1), 0);
}

}  // namespace

namespace {
// Has no fixture, so it resets the shared state itself, both before it starts and after replacing
// the table.
TEST(RankExpTest, BuiltInTableOnlyWithoutRemoteEntriesAndItKeepsRising) {
  common::resetToDefaults();
  // Compares addresses, not contents: without remote entries the built-in table itself must be
  // returned, not a copy.
  EXPECT_EQ(&common::rankExpOrDefault(), &common::defaultRankExp());
  const auto& table = common::defaultRankExp();
  ASSERT_GT(table.size(), 19u);  // reaches the last body model (level 18) and beyond
  EXPECT_EQ(table[1], 40);
  // Starts at 2 because each entry is compared with the one before it, and entry 0 is left out of
  // the check.
  for (size_t i = 2; i < table.size(); ++i) EXPECT_GT(table[i], table[i - 1]) << i;
  // Once this list has entries it replaces the built-in table as a whole; nothing is merged, so
  // three entries are all that comes back.
  common::rank_exp_player = {0, 5, 10};
  EXPECT_EQ(common::rankExpOrDefault(), (Ultility::IntList{0, 5, 10}));
  common::resetToDefaults();
}
}  // namespace
