// The daily win road of the boxing ladder and the slap ladder's level road.
#include "engine/ui/image.h"
#include "game/fights/item_streak.h"
#include "game/fights/reward_info_boxing.h"
#include "game/fights/reward_info_slap.h"
#include "ladder_fixture.h"

namespace fights::test {
namespace {

class WinRoad : public LadderScene {
 protected:
  reward_info_boxing& road() { return *reward_info_boxing::Instance; }
  gr::Node& milestone(int i) { return *road().ListRoad->children()[static_cast<size_t>(i)]; }
  bool claimedMark(int i) { return milestone(i).children()[2]->activeSelf(); }
  void openWith(int wins, int claimed) {
    common::save_win_steake = wins;
    common::save_number_steake_receive = claimed;
    openAndSearch(true);
    ASSERT_NE(reward_info_boxing::Instance, nullptr);
  }
};

// Three wins today, one claimed: the first shows claimed, the next two may be taken, and a
// touch on either pays the lowest unclaimed reward.
TEST_F(WinRoad, ClaimsGoInOrderWhateverMilestoneIsTouched) {
  openWith(3, 1);
  EXPECT_TRUE(claimedMark(0));
  EXPECT_FALSE(road().claimable(0));
  EXPECT_TRUE(road().claimable(1));
  EXPECT_TRUE(road().claimable(2));
  EXPECT_FALSE(road().claimable(3));
  EXPECT_EQ(milestone(1).getComponent<gr::Image>()->color, road().sf_win);
  EXPECT_EQ(milestone(3).getComponent<gr::Image>()->color, road().sf_current);
  EXPECT_EQ(milestone(6).getComponent<gr::Image>()->color, road().sf_current_big);
  const int coins = common::TotalCoin;
  ASSERT_TRUE(click(pathOf(milestone(2))));
  seconds(1.5f);  // the floating coins land
  EXPECT_EQ(common::TotalCoin - coins, 2000);
  EXPECT_EQ(common::save_number_steake_receive, 2);
  EXPECT_EQ(prefs().getInt(common::Save_WinSteak_Receive, 0), 2);
  EXPECT_TRUE(claimedMark(1));
  EXPECT_TRUE(road().claimable(2));
  EXPECT_FALSE(road().OnTouchItemStreak(3));  // not reached
  EXPECT_TRUE(road().OnTouchItemStreak(2));
  EXPECT_FALSE(road().OnTouchItemStreak(2));  // taken: a second tap pays nothing
  EXPECT_EQ(common::save_number_steake_receive, 3);
}

// More wins than milestones, or a stored claim count past the rewards: nothing is paid from
// outside the reward list and nothing breaks.
TEST_F(WinRoad, TheRoadNeverPaysPastItsRewardList) {
  openWith(12, 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_FALSE(road().claimable(i)) << i;
    EXPECT_TRUE(claimedMark(i)) << i;
  }
  EXPECT_FALSE(road().OnTouchItemStreak(6));
  EXPECT_FALSE(road().OnTouchItemStreak(7));
  EXPECT_FALSE(road().OnTouchItemStreak(-1));
  common::save_number_steake_receive = 9;  // a damaged count
  road().ResetRoad();
  EXPECT_FALSE(road().OnTouchItemStreak(0));
  EXPECT_EQ(common::save_number_steake_receive, 9);
  // A road with more milestones than rewards: the extra ones never become claimable.
  road().list_reward.resize(5);
  common::save_number_steake_receive = 5;
  road().ResetRoad();
  EXPECT_FALSE(road().claimable(5));
  EXPECT_FALSE(road().OnTouchItemStreak(5));
}

TEST_F(LadderScene, TheSlapRoadMarksTheLevelsWonTheNextAndThoseAhead) {
  common::save_enemy_slap = 4;
  openAndSearch(false);
  gr::Node* road = ladderPanel().find("bgGame/info_slap/reward_info_slap");
  ASSERT_NE(road, nullptr);
  const auto& slap = *road->getComponent<reward_info_slap>();
  const auto& markers = slap.list_road->children();
  const auto colour = [&](size_t i) { return markers[i]->getComponent<gr::Image>()->color; };
  const glm::vec4 last = colour(markers.size() - 1);
  EXPECT_EQ(colour(0), slap.sf_win);
  EXPECT_EQ(colour(2), slap.sf_win);
  EXPECT_EQ(colour(3), slap.sf_now);
  EXPECT_EQ(colour(4), slap.sf_not_open);
  EXPECT_NE(last, slap.sf_not_open);  // the last marker keeps its own look until reached
}

}  // namespace
}  // namespace fights::test
