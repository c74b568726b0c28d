// What a stored save brings into the gym: damaged numbers held to their tables, the ticket
// count on the top bar, the festive hat with its flag, the +20 % boost's time left, each
// checked through a new launch on the same store.
#include <nlohmann/json.hpp>

#include "gym_fixture.h"

namespace gym::test {
namespace {

class StoredProgress : public GymScene {
 protected:
  // A new launch: the memory starts over, the store keeps its keys, the gym scene loads again.
  void relaunch() {
    frames(1);
    common::resetToDefaults();
    load();
  }
  std::string topBarText(const std::string& path) {
    gr::Node* n = canvas().TopMain ? canvas().TopMain->find(path) : nullptr;
    auto* text = n ? n->getComponent<gr::Text>() : nullptr;
    return text ? text->text : "<no label " + path + ">";
  }
};

TEST_F(StoredProgress, DamagedStationLevelsLoadClampedAndTheirUpgradeTapsAreSafe) {
  prefs().setInt(common::Save_Lvl_Boxing, -7);
  prefs().setInt(common::Save_Lvl_Run, 2'000'000'000);
  prefs().setInt(common::Save_Level, -1);
  load();
  EXPECT_EQ(common::save_level_Boxing, 1);
  EXPECT_EQ(common::save_level_Run, 71);  // 70 bought levels and the one free upgrade past them
  EXPECT_EQ(common::save_current_level, 1);
  for (const char* key : {"PelmaquorinSave_Lvl_Boxing", "PelmaquorinSave_Lvl_Run", "PelmaquorinSave_Level"})
    EXPECT_TRUE(logs.has(std::string("Failed to read '") + key + "'")) << key;
  EXPECT_EQ(events().Unit_InCome, 1 + 1 + 1 + 70 * 71 / 2);
  common::TotalCoin = 75;
  events().onTouchUpdateBoxing();
  EXPECT_EQ(common::save_level_Boxing, 2);
  events().onTouchUpdateRun();
  EXPECT_EQ(message(), "Max Level Update!!!!");
  EXPECT_EQ(common::save_level_Run, 71);
}

TEST_F(StoredProgress, StoredTicketsShowOnTheTopBarThroughARestart) {
  prefs().setInt(common::Save_Ticket, 7);
  load();
  EXPECT_EQ(common::num_ticket, 7);
  EXPECT_EQ(topBarText("Ticket/Value"), "7");
  common::num_ticket += 5;  // as a spin grants them: the count, then its key
  prefs().setInt(common::Save_Ticket, common::num_ticket);
  frames(1);
  EXPECT_EQ(topBarText("Ticket/Value"), "12");
  relaunch();
  EXPECT_EQ(common::num_ticket, 12);
  EXPECT_EQ(topBarText("Ticket/Value"), "12");
  // A damaged count shows 0 and says so.
  prefs().setInt(common::Save_Ticket, -3);
  relaunch();
  EXPECT_EQ(topBarText("Ticket/Value"), "0");
  EXPECT_TRUE(logs.has("Failed to read 'PelmaquorinSave_Ticket'"));
}

TEST_F(StoredProgress, AShortStoredHatListStillGetsTheFestiveHatAndItsFlagWithIt) {
  prefs().setString(common::Save_Lis_My_Hat, "0_1,1_0,2_0");
  load();
  withBuiltShop();
  canvas().onTouchShop();
  EXPECT_EQ(common::list_my_hat[6], "6_10");
  EXPECT_EQ(prefs().getInt(common::Save_Is_Receive_Noel, -1), 1);
  relaunch();
  withBuiltShop();
  EXPECT_TRUE(common::is_receive_gift_noel);
  EXPECT_EQ(common::list_my_hat[0], "0_1");
  EXPECT_EQ(common::list_my_hat[6], "6_10");
  // A list cut short in memory (no load since) gets the hat too, not a failure.
  prefs().deleteKey(common::Save_Is_Receive_Noel);
  common::is_receive_gift_noel = false;
  common::list_my_hat = {"0_1"};
  canvas().onTouchShop();
  ASSERT_EQ(common::list_my_hat.size(), 7u);
  EXPECT_EQ(common::list_my_hat[6], "6_10");
  EXPECT_EQ(prefs().getInt(common::Save_Is_Receive_Noel, -1), 1);
}

// (A kill of the real game is tests/app/boost_kill_test.cpp.)
TEST_F(StoredProgress, TheBoostsTimeLeftIsStoredWhileItRunsAndClearedWhenItEnds) {
  load();
  common::up_20_percent_exp = true;
  common::count_time_20_exp = 30.0f;
  prefs().setString(common::SAVE_TIME_20_PERCENT_EXP, "30");  // as the grant stores it
  seconds(12.0f);
  const float stored = std::stof(prefs().getString(common::SAVE_TIME_20_PERCENT_EXP));
  EXPECT_LE(stored, 30.0f - 10.0f + 0.05f);  // stored at least every 5 s
  EXPECT_GE(stored, common::count_time_20_exp - 0.05f);
  seconds(19.0f);
  EXPECT_FALSE(common::up_20_percent_exp);
  EXPECT_EQ(prefs().getString(common::SAVE_TIME_20_PERCENT_EXP), "0");
}

}  // namespace
}  // namespace gym::test
