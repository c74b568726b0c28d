// The boxing bout: blows through the fists' physics contacts, one loss a second per fighter, the
// stamina ring, the tired finish and its super kick, both knock-outs.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "game/fights/FightHand.h"
#include "game/fights/bout_fixture.h"

namespace fights::test {
namespace {

TEST(BoxingRules, ALandedHitCountsTheBoostsOnce) {
  EXPECT_EQ(Control_Fighting::boxingDame(100, false, false), 100);
  EXPECT_EQ(Control_Fighting::boxingDame(100, true, false), 200);
  EXPECT_EQ(Control_Fighting::boxingDame(100, true, true), 240);
  EXPECT_EQ(Control_Fighting::boxingDame(2000000000, true, true), 2147483647);
}

// The attack button throws a blow whose fist really reaches the opponent: the physics reports it.
TEST_F(Bout, ABlowLandsThroughTheFistsContact) {
  startBoxing(1, 1000, 0);
  enemy().timeCheckAttack = 1000.0f;  // a quiet opponent
  fight().onTouchHit();
  EXPECT_NE(character()->_status_att, STATUS_ATTACK::IDLE);
  ASSERT_TRUE(until([&] { return common::HP_Enemy < 1000; }, 2.0f)) << "the fist never touched the opponent";
  EXPECT_EQ(common::HP_Enemy, 900);
  FightHand* fist = character()->node().find("FistPlayer")->getComponent<FightHand>();
  EXPECT_GE(fist->hits, 1);
}

TEST_F(Bout, TheOpponentsBlowsLandThroughItsFist) {
  const int boutsToday = common::my_daily_task[0];
  startBoxing(1, 1000, 30, 500, 1000);
  EXPECT_EQ(common::my_daily_task[0], boutsToday + 1) << "a boxing bout counts for the daily tasks";
  ASSERT_TRUE(until([&] { return common::health_when_fight < 1000; }, 5.0f)) << "the opponent never landed a blow";
  EXPECT_EQ(common::health_when_fight, 970);
}

TEST_F(Bout, EachFighterLosesHealthAtMostOnceASecond) {
  startBoxing(1, 1000, 30, 500, 1000);
  enemy().timeCheckAttack = 1000.0f;
  frames(2);
  enemy()._status = ENEMY_STATUS::JAB;  // its blow in flight
  fight().enemyHandHit(glm::vec3(0.0f));
  fight().enemyHandHit(glm::vec3(0.0f));
  EXPECT_EQ(common::health_when_fight, 970);
  fight().playerHandHit(glm::vec3(0.0f));
  fight().playerHandHit(glm::vec3(0.0f));
  EXPECT_EQ(common::HP_Enemy, 900);
  seconds(0.9f);
  enemy()._status = ENEMY_STATUS::JAB;
  fight().enemyHandHit(glm::vec3(0.0f));
  fight().playerHandHit(glm::vec3(0.0f));
  EXPECT_EQ(common::health_when_fight, 970);
  EXPECT_EQ(common::HP_Enemy, 900);
  seconds(0.2f);
  enemy()._status = ENEMY_STATUS::JAB;
  fight().enemyHandHit(glm::vec3(0.0f));
  fight().playerHandHit(glm::vec3(0.0f));
  EXPECT_EQ(common::health_when_fight, 940);
  EXPECT_EQ(common::HP_Enemy, 800);
}

TEST_F(Bout, TheOpponentAttacksOnlyFromIdle) {
  startBoxing(1, 1000, 1, 500, 1000000);
  enemy()._status = ENEMY_STATUS::HEADED;
  const int thrown = enemy().attacks;
  seconds(0.4f);
  enemy()._status = ENEMY_STATUS::HEADED;
  seconds(0.4f);
  EXPECT_EQ(enemy().attacks, thrown);
  enemy()._status = ENEMY_STATUS::IDLE;
  seconds(0.6f);
  EXPECT_GT(enemy().attacks, thrown);
}

TEST_F(Bout, TheStaminaRingExhaustsAndDrains) {
  startBoxing(1, 1000000, 0);
  enemy().timeCheckAttack = 1000.0f;
  radialImage& ring = *radialImage::Instance;
  int attacks = 0;
  float before = ring.fillAmount;
  while (ring.isCanTouch && attacks < 10) {
    ASSERT_TRUE(until([&] { return character()->_status_att == STATUS_ATTACK::IDLE; }, 3.0f));
    before = ring.fillAmount;
    ASSERT_TRUE(ring.onTouchHit());
    EXPECT_NEAR(ring.fillAmount - before, 0.2f, 1e-4f);
    ++attacks;
    seconds(1.2f);  // the blow plays out and the ring is checked
  }
  EXPECT_GE(attacks, 5);
  EXPECT_FALSE(ring.isCanTouch);
  EXPECT_TRUE(character()->animator()->getBool("is_tired"));
  EXPECT_FALSE(ring.onTouchHit());
  const float full = ring.fillAmount;  // 1 when it filled, less what drained since
  seconds((full - 0.1f) / 0.05f - 0.5f);
  EXPECT_FALSE(ring.isCanTouch) << "still draining at 0.05 a second";
  EXPECT_FALSE(ring.onTouchHit());
  seconds(1.0f);
  EXPECT_TRUE(ring.isCanTouch);
  EXPECT_FALSE(character()->animator()->getBool("is_tired"));
  EXPECT_TRUE(ring.onTouchHit());
}

// The opponent at 0 stands tired once its move ends; the next attack is a super kick that knocks
// it out, and the victory runs the win panel: one boxing level and one win of the day.
TEST_F(Bout, TheTiredFinishAndTheSuperKickKnockOut) {
  common::TotalCoin = 0;
  startBoxing(4, 100, 0, 4250);
  enemy().timeCheckAttack = 1000.0f;
  fight().onTouchHit();
  ASSERT_TRUE(until([&] { return enemy()._status == ENEMY_STATUS::TIRED; }, 5.0f));
  EXPECT_TRUE(fight().TextEffect->activeSelf());  // the finishing call
  enemy()._status = ENEMY_STATUS::TIRED;
  ASSERT_TRUE(until(
      [&] { return character()->_status_att == STATUS_ATTACK::IDLE && radialImage::Instance->isCanTouch; }, 20.0f));
  fight().onTouchHit();
  const STATUS_ATTACK kick = character()->_status_att;
  EXPECT_TRUE(kick >= STATUS_ATTACK::SUPERKICK && kick <= STATUS_ATTACK::FLIPKICK) << static_cast<int>(kick);
  ASSERT_TRUE(until([&] { return enemy()._status == ENEMY_STATUS::DIE; }, 3.0f));
  ASSERT_TRUE(until([&] { return winShown(); }, 10.0f));
  EXPECT_EQ(common::save_enemy_boxing, 5);
  EXPECT_EQ(common::save_win_steake, 1);
  EXPECT_EQ(stored(common::Save_Enemy_Boxing), 5);
  EXPECT_EQ(stored(common::Save_Number_Winsteack), 1);
  fight().touchContinous();
  frames(2);
  EXPECT_EQ(common::TotalCoin, 4250);
  EXPECT_FALSE(enemy().isStartBattle);
}

// A super kick whose foot never lands must not freeze the bout: at the clip's end it is idle.
TEST_F(Bout, ASuperKickThatMissesReturnsToIdle) {
  startBoxing(1, 100, 0);
  enemy().timeCheckAttack = 1000.0f;
  common::HP_Enemy = 0;
  enemy()._status = ENEMY_STATUS::TIRED;
  enemy().setCollider(false);  // nothing to land on
  fight().onTouchHit();
  ASSERT_NE(character()->_status_att, STATUS_ATTACK::IDLE);
  ASSERT_TRUE(until([&] { return character()->_status_att == STATUS_ATTACK::IDLE; }, 3.0f)) << "the bout froze";
  EXPECT_EQ(enemy()._status, ENEMY_STATUS::TIRED);
  EXPECT_FALSE(winShown());
  enemy().setCollider(true);
  seconds(0.2f);
  ASSERT_TRUE(until([&] { return radialImage::Instance->isCanTouch; }, 20.0f));
  fight().onTouchHit();
  ASSERT_TRUE(until([&] { return winShown(); }, 10.0f)) << "the next kick knocks it out";
}

TEST_F(Bout, ThePlayersKnockOutLosesAndKeepsTheLadder) {
  startBoxing(6, 100000, 500, 6750, 400);
  ASSERT_TRUE(until([&] { return loseShown(); }, 10.0f));
  EXPECT_EQ(character()->_status_att, STATUS_ATTACK::DIE);
  EXPECT_FALSE(enemy().isStartBattle);
  EXPECT_TRUE(enemy().ani->getBool("is_victory"));
  EXPECT_EQ(common::save_enemy_boxing, 6);
  EXPECT_EQ(stored(common::Save_Enemy_Boxing), -1);
  const int health = common::health_when_fight;
  enemy()._status = ENEMY_STATUS::JAB;
  fight().enemyHandHit(glm::vec3(0.0f));  // no blow counts after the bout
  EXPECT_EQ(common::health_when_fight, health);
  fight().touchContinous();
  seconds(1.5f);
  EXPECT_EQ(character()->_status, STATUS::WAIT);
  EXPECT_TRUE(enemy().node().localPosition() == enemy().home);
}

TEST_F(Bout, KeyboardAndGamepadPressTheFightsButton) {
  startBoxing(1, 100000, 0);
  enemy().timeCheckAttack = 1000.0f;
  engine.input().injectKey(gr::Key::Space, true);
  frames(1);
  engine.input().injectKey(gr::Key::Space, false);
  EXPECT_NE(character()->_status_att, STATUS_ATTACK::IDLE);
  ASSERT_TRUE(until([&] { return character()->_status_att == STATUS_ATTACK::IDLE; }, 3.0f));
  engine.input().injectGamepadButton(gr::GamepadButton::A, true);
  frames(1);
  engine.input().injectGamepadButton(gr::GamepadButton::A, false);
  EXPECT_NE(character()->_status_att, STATUS_ATTACK::IDLE);
}

}  // namespace
}  // namespace fights::test
