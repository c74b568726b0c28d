// The boxing turn: spent by the fight button, back after 300 s or for a video, and the texts
// that count it down.
#include "ladder_fixture.h"

namespace fights::test {
namespace {

TEST(TurnCountdown, ReadsMinutesAndTwoDigitSeconds) {
  const struct {
    float left;
    const char* shown;
  } cases[] = {{300.0f, "05:00"}, {299.0f, "04:59"}, {299.9f, "04:59"}, {65.0f, "01:05"},
               {60.0f, "01:00"},  {9.0f, "00:09"},   {0.0f, "00:00"},   {-2.0f, "00:00"}};
  for (const auto& c : cases) {
    common::count_down_time_more_turn_fight = c.left;
    EXPECT_EQ(InfoBattle::formatTimeShow(), c.shown) << c.left;
  }
  common::resetToDefaults();
}

TEST_F(LadderScene, ASpentTurnCountsDownFromFiveMinutesAndComesBack) {
  withFightPanel();
  openAndSearch(true);
  EXPECT_EQ(text("bgGame/info_boxing/TurnBox/count_turn_fight"), "连胜 1");
  EXPECT_EQ(text("bgGame/info_boxing/TimerBox/txt_turn_fight"), "免费轮到你");
  ASSERT_TRUE(shown(ladder().bt_fight));
  EXPECT_FALSE(shown(ladder().bt_fight_reward));
  ladder().touchStartFight();
  EXPECT_EQ(common::number_turn_fight, 0.0f);
  EXPECT_EQ(common::count_down_time_more_turn_fight, 300.0f);

  // Back in the boxing ladder at once: the countdown shows, with the rewarded button.
  seconds(0.5f);
  canvas().onShowUI("TapInfoBattle", true);
  frames(1);
  EXPECT_EQ(text("bgGame/info_boxing/TimerBox/txt_turn_fight"), "Add more turn after: 04:59");
  EXPECT_EQ(text("bgGame/info_boxing/TurnBox/count_turn_fight"), "连胜 0");
  seconds(3.1f);
  EXPECT_TRUE(shown(ladder().bt_fight_reward));
  EXPECT_FALSE(shown(ladder().bt_fight));
  seconds(60.0f);
  EXPECT_EQ(text("bgGame/info_boxing/TimerBox/txt_turn_fight"), "Add more turn after: 03:56");
  seconds(240.0f);  // 300 s after the press
  EXPECT_EQ(common::number_turn_fight, 1.0f);
  frames(1);
  EXPECT_EQ(text("bgGame/info_boxing/TimerBox/txt_turn_fight"), "免费轮到你");
  // The turn came back while the ladder showed: the free button takes the video's place.
  EXPECT_TRUE(shown(ladder().bt_fight));
  EXPECT_FALSE(shown(ladder().bt_fight_reward));
}

// Without a turn the video gives one, and the fight it starts spends it again.
TEST_F(LadderScene, TheVideoTurnStartsTheFightAndSpendsItsTurn) {
  gr::Node& fight = withFightPanel();
  common::number_turn_fight = 0.0f;
  common::count_down_time_more_turn_fight = 120.0f;
  openAndSearch(true);
  ASSERT_TRUE(shown(ladder().bt_fight_reward));
  ASSERT_TRUE(click(pathOf(*ladder().bt_fight_reward->find("onFightReward"))));
  for (int i = 0; i < 600 && !fight.activeSelf(); ++i) frames(1);
  seconds(1.0f);
  EXPECT_TRUE(fight.activeSelf()) << "the video's fight did not start";
  EXPECT_EQ(common::number_turn_fight, 0.0f);
  EXPECT_NEAR(common::count_down_time_more_turn_fight, 300.0f, 2.0f);
}

TEST_F(LadderScene, AVideoClosedEarlyLeavesTheLadderAsItWas) {
  gr::Node& fight = withFightPanel();
  common::number_turn_fight = 0.0f;
  openAndSearch(true);
  localAds_->network().simulation().rewarded = platform::RewardedOutcome::CloseEarly;
  ASSERT_TRUE(click(pathOf(*ladder().bt_fight_reward->find("onFightReward"))));
  seconds(4.0f);
  EXPECT_FALSE(fight.activeSelf());
  EXPECT_EQ(common::number_turn_fight, 0.0f);
  EXPECT_TRUE(panelShown("TapInfoBattle"));
  EXPECT_TRUE(shown(ladder().bt_fight_reward));
}

}  // namespace
}  // namespace fights::test
