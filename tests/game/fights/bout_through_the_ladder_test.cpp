// The whole way as a player takes it: the opponent's zone, the ladder's search and fight button,
// every button of the fight panel pressed, the bout played to its end, the claim, and a gym
// that is playable again. Nothing pressed on the way may end in a log line only.
#include <gtest/gtest.h>

#include <string>

#include "game/fights/Control_Fighting.h"
#include "game/fights/EnemyBoxing.h"
#include "game/fights/ladder_fixture.h"
#include "game/fights/radialImage.h"
#include "platform/ads/ad_overlay.h"

namespace fights::test {
namespace {

class BoutThroughTheLadder : public LadderScene {
 protected:
  gr::Node& fightPanel() { return *canvas().panel("Fighting"); }
  bool press(const std::string& under) {
    gr::Node* n = fightPanel().find(under);
    return n && n->activeInHierarchy() && click(pathOf(*n));
  }
  void settleVideo() {
    for (int i = 0; i < 300 && localAds_->overlay().fullScreenShowing(); ++i) frames(1);
    seconds(1.0f);
  }
  void intoTheRing(bool boxing) {
    common::save_my_health = 1000;  // a player trained enough to win the first bout
    common::save_dame = 40;
    enterZone(boxing ? "NPC_fight" : "NPC_slap");
    frames(1);
    seconds(3.1f);
    ASSERT_TRUE(shown(ladder().bt_fight));
    ASSERT_TRUE(click(pathOf(*ladder().bt_fight->find("touchStartFight"))));
    seconds(1.0f);
    ASSERT_TRUE(fightPanel().activeSelf());
    ASSERT_NE(Control_Fighting::Instants, nullptr);
  }
  void claimAndExpectPlayable() {
    ASSERT_TRUE(press("UI_Win/Box/touchContinous"));
    seconds(1.5f);
    expectPlayable();
    EXPECT_FALSE(fightPanel().activeSelf());
    EXPECT_EQ(logs.matching("(not built yet)").size(), notBuilt_) << logs.matching("(not built yet)").back();
  }
  size_t notBuilt_ = 0;
};

TEST_F(BoutThroughTheLadder, ASlapDuelFromTheZoneToThePrize) {
  common::TotalCoin = 0;
  notBuilt_ = logs.matching("(not built yet)").size();
  intoTheRing(false);
  Control_Fighting& f = *Control_Fighting::Instants;
  EXPECT_TRUE(f.isGameSlap);
  EXPECT_EQ(common::HP_Enemy, 100);  // level 1 of the table, as the ladder set it
  const int health = common::health_when_fight;
  ASSERT_TRUE(press("btn_moreheal"));
  settleVideo();
  EXPECT_GT(common::health_when_fight, health) << "the heal video heals";
  ASSERT_TRUE(press("btn_moredame"));
  settleVideo();
  EXPECT_GT(canvas().time_x2_dame, 0.0f) << "the damage video starts the double damage";
  for (int slap = 0; slap < 6 && !f.UI_Win->activeSelf(); ++slap) {
    for (int i = 0; i < 600 && !(f.isMeFight && f.btn_TapHit->activeInHierarchy()) && !f.UI_Win->activeSelf(); ++i)
      frames(1);
    if (f.UI_Win->activeSelf()) break;
    ASSERT_TRUE(press("btn_TapHit"));
    for (int i = 0; i < 900 && !f.UI_Win->activeSelf() && !f.isMeFight; ++i) frames(1);
    seconds(0.5f);
  }
  for (int i = 0; i < 900 && !f.UI_Win->activeSelf(); ++i) frames(1);
  ASSERT_TRUE(f.UI_Win->activeSelf());
  EXPECT_EQ(common::save_enemy_slap, 2);
  EXPECT_FALSE(common::showRateInTurn) << "no rating prompt for the first win";
  claimAndExpectPlayable();
  EXPECT_EQ(common::TotalCoin, 500);
}

// A win that takes the ladder above level 2 asks for the rating once.
TEST_F(BoutThroughTheLadder, AWinToLevelThreeAsksForTheRating) {
  common::save_enemy_slap = 2;
  common::save_my_health = 100000;
  intoTheRing(false);
  common::HP_Enemy = 1;
  Control_Fighting& f = *Control_Fighting::Instants;
  ASSERT_TRUE(press("btn_TapHit"));
  for (int i = 0; i < 900 && !f.UI_Win->activeSelf(); ++i) frames(1);
  ASSERT_TRUE(f.UI_Win->activeSelf());
  EXPECT_EQ(common::save_enemy_slap, 3);
  EXPECT_TRUE(common::showRateInTurn);
}

TEST_F(BoutThroughTheLadder, ABoxingBoutFromTheZoneToThePrize) {
  common::TotalCoin = 0;
  notBuilt_ = logs.matching("(not built yet)").size();
  intoTheRing(true);
  Control_Fighting& f = *Control_Fighting::Instants;
  EXPECT_FALSE(f.isGameSlap);
  seconds(1.0f);
  ASSERT_TRUE(EnemyBoxing::Instants->isStartBattle);
  for (int i = 0; i < 400 && !f.UI_Win->activeSelf(); ++i) {
    if (radialImage::Instance->isCanTouch && character()->_status_att == STATUS_ATTACK::IDLE && shown(f.bt_hit))
      press("btn_Tap_Attack/bt_hit");
    seconds(0.25f);
  }
  ASSERT_TRUE(f.UI_Win->activeSelf()) << "opponent health " << common::HP_Enemy << ", mine "
                                      << common::health_when_fight;
  EXPECT_EQ(common::save_enemy_boxing, 2);
  EXPECT_EQ(common::save_win_steake, 1);
  claimAndExpectPlayable();
  EXPECT_EQ(common::TotalCoin, 500);
  EXPECT_FALSE(EnemyBoxing::Instants->isStartBattle);
}

}  // namespace
}  // namespace fights::test
