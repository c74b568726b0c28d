#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/state/common.h"
#include "support/case_name.h"

using Ultility::common;

namespace {

class CommonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    common::resetToDefaults();
    common::attachPrefs(&prefs);
    gr::log::setCapture([this](gr::log::Level, std::string_view, std::string_view m) { logged += std::string(m) + "\n"; });
  }
  void TearDown() override {
    gr::log::setCapture(nullptr);
    common::attachPrefs(nullptr);
    common::resetToDefaults();
  }
  std::vector<std::string> calls;
  Ultility::GymStartHooks hooks{[this](int g) { calls.push_back("girls " + std::to_string(g)); },
                                [this] { calls.push_back("labels"); }, [this] { calls.push_back("aura"); }};
  gr::MemoryPrefs prefs;
  std::string logged;
};

TEST_F(CommonTest, FirstLaunchDefaults) {
  common::loadAtGymStart(hooks);
  EXPECT_EQ(common::TotalCoin, 0);
  EXPECT_EQ(common::save_current_level, 1);
  for (int level : {common::save_level_Lift, common::save_level_Swat, common::save_level_Run, common::save_level_Boxing})
    EXPECT_EQ(level, 1);
  EXPECT_EQ(common::save_hungry, 1000.0f);
  EXPECT_EQ(common::save_toilet, 400.0f);
  EXPECT_EQ(common::current_hat, 6);
  ASSERT_EQ(common::list_my_hat.size(), 17u);
  EXPECT_EQ(common::list_my_hat[16], "16_0");
  EXPECT_EQ(common::joinList(common::item_box_can_use), "1,0,0,0,0,0,0");
  EXPECT_FALSE(common::is_receive_gift_noel);
  EXPECT_TRUE(common::isCountTimeThreePersonTraining);
  EXPECT_EQ(calls, (std::vector<std::string>{"girls 0", "labels"}));
  EXPECT_EQ(common::money_target_daily_task[4], 7530);
}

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
  for (int pass = 0; pass < 2; ++pass) {
    calls.clear();
    common::loadAtGymStart(hooks);
  }
  EXPECT_EQ(common::save_current_level, 4);
  EXPECT_EQ(common::save_current_exp, 12.0f);
  EXPECT_TRUE(common::is_receive_gift_noel);
  EXPECT_EQ(common::list_my_hat, (Ultility::StringList{"0_2", "1_0", "2_5"}));
  EXPECT_EQ(common::joinList(common::item_run_can_use), "1,1,0,0,0,0,1");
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
  EXPECT_EQ(prefs.getInt("PelmaquorinSave_Lvl_Lift"), 1);
}

struct DamagedCase {
  const char* key;
  const char* stored;
};

class DamagedStoreTest : public CommonTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedStoreTest, DamagedTextFallsBackToItsDefaultAndSparesTheOtherKeys) {
  prefs.setString(GetParam().key, GetParam().stored);
  prefs.setInt("Total_Coin", 777);
  common::loadAtGymStart(hooks);
  EXPECT_EQ(common::TotalCoin, 777);
  EXPECT_EQ(common::joinList(common::item_box_can_use), "1,0,0,0,0,0,0");
  EXPECT_EQ(common::list_my_hat.size(), 17u);
  EXPECT_EQ(common::count_time_20_exp, 0.0f);
  EXPECT_NE(logged.find(GetParam().key), std::string::npos) << logged;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DamagedStoreTest,
    ::testing::Values(DamagedCase{"PelmaquorinSave_List_Item_Box_Can_Use", "1,x,0"},
                      DamagedCase{"PelmaquorinSave_List_Item_Box_Can_Use", "1,0,0,0,0,0,0,0,0"},
                      DamagedCase{"PelmaquorinSave_Lis_My_Hat", "0_0,garbage"},
                      DamagedCase{"PelmaquorinSAVE_TIME_20_PERCENT_EXP", "soon"}),
    [](const auto& info) {
      return gr::test::caseName(std::string(info.param.key).substr(11) + "_" + info.param.stored);
    });

TEST_F(CommonTest, DailyTaskSavesAndResets) {
  common::save_my_daily_task(2);
  common::save_my_daily_task(2);
  common::save_receive_task(6);
  common::save_my_daily_task(7);  // out of range: ignored
  EXPECT_EQ(prefs.getInt("PelmaquorinDAILY_TASK_PROCESS_2"), 2);
  EXPECT_EQ(prefs.getInt("PelmaquorinDAILY_TASK_RECEIVE_6"), 1);
  common::reset_my_daily_task();
  common::reset_receive_daily_task();
  EXPECT_EQ(prefs.getInt("PelmaquorinDAILY_TASK_PROCESS_2", -1), 0);
  EXPECT_EQ(prefs.getInt("PelmaquorinDAILY_TASK_RECEIVE_6", -1), 0);
}

}  // namespace

namespace {
TEST(RankExpTest, BuiltInTableOnlyWithoutRemoteEntriesAndItKeepsRising) {
  common::resetToDefaults();
  EXPECT_EQ(&common::rankExpOrDefault(), &common::defaultRankExp());
  const auto& table = common::defaultRankExp();
  ASSERT_GT(table.size(), 19u);  // reaches the last body model (level 18) and beyond
  EXPECT_EQ(table[1], 40);
  for (size_t i = 2; i < table.size(); ++i) EXPECT_GT(table[i], table[i - 1]) << i;
  common::rank_exp_player = {0, 5, 10};
  EXPECT_EQ(common::rankExpOrDefault(), (Ultility::IntList{0, 5, 10}));
  common::resetToDefaults();
}
}  // namespace
