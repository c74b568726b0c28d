// The slap duel: what a slap deals and shows, the opponent's answer, bosses, the ladder and the
// prize.
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "game/fights/BossSlap.h"
#include "game/fights/Player_Fighting.h"
#include "game/fights/bout_fixture.h"
#include "game/fights/moreTurnSlap.h"

namespace fights::test {
namespace {

// The expected values follow a linear fall from twice the base at x 0 to the plain base at 158 on
// either side, so 79 gives 100 * 1.5 = 150. The boost then doubles the result and the bonus adds a
// fifth: 100 * 2 * 2 * 1.2 = 480 at the centre, 100 * 1.2 = 120 at the end.
TEST(SlapRules, DamageFromTheArrowAndTheBoosts) {
  struct Case {
    float x;
    bool boosted, bonus;
    int dealt;
  } cases[] = {
      {0.0f, false, false, 200},  {158.0f, false, false, 100}, {-158.0f, false, false, 100},
      {79.0f, false, false, 150}, {-79.0f, false, false, 150}, {400.0f, false, false, 100},  // past the end: the end
      {0.0f, true, false, 400},   {0.0f, true, true, 480},     {158.0f, false, true, 120},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Control_Fighting::slapDame(c.x, 100, c.boosted, c.bonus), c.dealt)
        << "x " << c.x << " boost " << c.boosted << " bonus " << c.bonus;
  // The full product would be 2000000000 * 2 * 2 * 1.2 = 9600000000, far beyond an int, so the
  // result has to stop at the largest int.
  EXPECT_EQ(Control_Fighting::slapDame(0.0f, 2000000000, true, true), 2147483647);  // never wraps
}

TEST(SlapRules, RatingsAreTheSameOnBothSides) {
  // The values sit close to the limits: the best rating ends between 17 and 17.5, and the last one
  // between 88 and 89. Beyond that the rating is an empty string, not a null or a fourth name.
  const std::pair<float, const char*> cases[] = {{0.0f, "sf_fantasic"}, {17.0f, "sf_fantasic"}, {17.5f, "sf_perfect"},
                                                 {52.0f, "sf_perfect"}, {88.0f, "sf_great"},    {89.0f, ""},
                                                 {158.0f, ""}};
  for (const auto& [x, rating] : cases) {
    EXPECT_EQ(Control_Fighting::slapRating(x), rating) << x;
    EXPECT_EQ(Control_Fighting::slapRating(-x), rating) << -x;
  }
}

// A level within the table keeps the damage passed in, while one past it gets its own figure even
// when 0 is passed. Multiples of five are bosses and stay at 0.
TEST(SlapRules, OpponentsPastTheTableStillHitBack) {
  common::resetToDefaults();
  EXPECT_EQ(Control_Fighting::slapEnemyDame(3, 100), 100);
  EXPECT_EQ(Control_Fighting::slapEnemyDame(5, 0), 0);   // a boss never slaps
  EXPECT_EQ(Control_Fighting::slapEnemyDame(35, 0), 0);  // nor does one past the table
  EXPECT_EQ(Control_Fighting::slapEnemyDame(31, 0), 300000);
  // The rate scales the figure for levels past the table: 300000 * 1.5 = 450000. It is shared
  // static state, hence the reset at the end, without which later tests would start with 1.5.
  common::rate_attack_boss = 1.5f;
  EXPECT_EQ(Control_Fighting::slapEnemyDame(33, 0), 450000);
  common::resetToDefaults();
}

// What the slider shows while the arrow stands is exactly what the slap takes from the opponent.
TEST_F(Bout, TheSliderShowsWhatTheSlapDeals) {
  const float positions[] = {0.0f, -158.0f, 158.0f, 79.0f, -40.0f};
  for (bool boosted : {false, true}) {
    // The boost is a running time, so 100 seconds keeps it active throughout the bout.
    canvas().time_x2_dame = boosted ? 100.0f : 0.0f;
    for (float x : positions) {
      startSlap(3, 1000000, 0);
      ASSERT_TRUE(myTurn());
      // slapAt() would move the arrow and press in one go, but here the text must be read in
      // between. The tween is killed first, or the next frame would carry the arrow away from x.
      gr::tween::kill(*fight().arrow);
      fight().arrow->rectTransform().anchoredPosition.x = x;
      // The shown damage is refreshed by the frame, so it has to run before the text is read.
      frames(1);
      const std::string before = shown();
      const int hp = common::HP_Enemy;
      fight().playSlapHit();
      // Health is compared with no frame in between: the slap takes its damage inside the call,
      // not when the animation lands.
      EXPECT_EQ(hp - common::HP_Enemy, fight().lastSlapDame) << x;
      EXPECT_EQ(before, common::FormatMoneyK(static_cast<float>(fight().lastSlapDame))) << x << " boost " << boosted;
      EXPECT_EQ(fight().lastSlapDame, Control_Fighting::slapDame(x, 100, boosted, false));
      fight().touchContinous();  // no panel is up: ignored
      canvas().offAllUI();
      frames(1);
    }
  }
}

TEST_F(Bout, OneSlapPerTurnAndTheOpponentAnswers) {
  startSlap(3, 100000, 30, 500, 1000);
  slapAt(0.0f);
  const int afterOne = common::HP_Enemy;
  // Damage is taken at the press, so a second slap getting through would show at once in the
  // opponent's health.
  fight().playSlapHit();  // a second press in the same turn
  EXPECT_EQ(common::HP_Enemy, afterOne);
  ASSERT_TRUE(until([&] { return common::health_when_fight < 1000; }, 15.0f)) << "the opponent never slapped";
  EXPECT_EQ(common::health_when_fight, 970);
  ASSERT_TRUE(until([&] { return myTurn(); }, 15.0f));
}

TEST_F(Bout, AnOpponentPastTheTableHitsBack) {
  startSlap(31, 100000, 0, 500, 1000000);
  // startSlap() wrote 0 here, so the 300000 was filled in on the way into the ring. One answer
  // then leaves 1000000 - 300000 = 700000.
  EXPECT_EQ(common::dame_enemy, 300000);
  slapAt(0.0f);
  ASSERT_TRUE(until([&] { return common::health_when_fight < 1000000; }, 15.0f));
  EXPECT_EQ(common::health_when_fight, 700000);
}

TEST_F(Bout, ALostDuelKeepsTheLadderAndPaysNothing) {
  common::TotalCoin = 77;
  // The centre slap takes only 200 of 100000, and the answer of 5000 exceeds the health of 1000,
  // so the duel is lost in a single exchange.
  startSlap(4, 100000, 5000, 4250, 1000);
  slapAt(0.0f);
  ASSERT_TRUE(until([&] { return loseShown(); }, 20.0f));
  EXPECT_FALSE(winShown());
  EXPECT_EQ(common::save_enemy_slap, 4);
  // -1 is the fallback of stored() for an absent key: a loss doesn't write the ladder level at
  // all, not even unchanged.
  EXPECT_EQ(stored(common::Save_Enemy_Slap), -1);
  fight().touchContinous();
  frames(2);
  EXPECT_EQ(common::TotalCoin, 77);
  seconds(1.2f);
  EXPECT_EQ(character()->_status, STATUS::WAIT);
  EXPECT_FALSE(node("Fighting").activeSelf());
}

// A regular win: the finale, one ladder step, and the prize only at the claim, once.
TEST_F(Bout, AWinPaysAtTheClaimOnceAndStepsTheLadderOnce) {
  common::TotalCoin = 100;
  // A centre slap deals 200 against 150 health, so one press wins.
  startSlap(2, 150, 10, 1750);
  slapAt(0.0f);
  ASSERT_TRUE(until([&] { return winShown(); }, 25.0f));
  EXPECT_EQ(common::save_enemy_slap, 3);
  EXPECT_EQ(stored(common::Save_Enemy_Slap), 3);
  EXPECT_EQ(stored(Control_Fighting::kPrizeOwedKey), 1750);  // stored with the step
  EXPECT_EQ(common::TotalCoin, 100);                         // not yet paid
  fight().showUIWin();                                       // a second road to the win
  EXPECT_EQ(common::save_enemy_slap, 3);
  fight().touchContinous();
  fight().touchContinous();  // a double tap
  frames(2);
  EXPECT_EQ(common::TotalCoin, 1850);
  // The debt is cleared as the coins are paid, which leaves the second tap nothing to pay: 100 +
  // 1750 = 1850, not 3600.
  EXPECT_EQ(stored(Control_Fighting::kPrizeOwedKey), 0);
  EXPECT_EQ(stored(common::Total_Coin), 1850);
}

TEST_F(Bout, TheDoubledClaimPaysTwiceThePrizeOnce) {
  common::TotalCoin = 0;
  startSlap(1, 50, 10, 500);
  slapAt(0.0f);
  ASSERT_TRUE(until([&] { return winShown(); }, 25.0f));
  // Two reward reports and a tap on the panel all lead to the same claim. Only the first pays, 2 *
  // 500 = 1000, and the ladder still moves one step.
  fight().OnClamX2Success();
  fight().OnClamX2Success();  // the reward reported twice
  fight().touchContinous();
  frames(2);
  EXPECT_EQ(common::TotalCoin, 1000);
  EXPECT_EQ(common::save_enemy_slap, 2);
}

TEST_F(Bout, APrizeLeftOnTheWinPanelIsPaidAtTheNextStart) {
  common::TotalCoin = 10;
  startSlap(1, 50, 10, 500);
  slapAt(0.0f);
  ASSERT_TRUE(until([&] { return winShown(); }, 25.0f));
  // the game stops here; the next start finds the debt in the store
  common::TotalCoin = 10;
  Control_Fighting::payOwedPrize();
  // The first call pays 10 + 500 = 510 and zeroes the stored debt, so a repeated call adds
  // nothing.
  Control_Fighting::payOwedPrize();
  EXPECT_EQ(common::TotalCoin, 510);
  EXPECT_EQ(stored(Control_Fighting::kPrizeOwedKey), 0);
}

TEST_F(Bout, HealingAddsItsShareEachTimeEvenAboveTheStart) {
  // The counter is compared with its value before the bout, so the test doesn't depend on what it
  // held.
  const int slapsToday = common::my_daily_task[1];
  startSlap(3, 100000, 10, 500, 1000);
  EXPECT_EQ(common::my_daily_task[1], slapsToday + 1) << "a slap fight counts for the daily tasks";
  EXPECT_EQ(fight().txt_hp_recovery->text, "+400");
  fight().onReceiveHealSuccess();
  fight().onReceiveHealSuccess();
  // Each heal adds 400, a share of the starting 1000 and not of the current health: 1000 + 400 +
  // 400 = 1800, where compounding would give 1960. The bar stays at full size above the start.
  EXPECT_EQ(common::health_when_fight, 1800);
  EXPECT_EQ(fight().Player1->HP_text->text, common::FormatMoneyK(1800.0f));
  EXPECT_FLOAT_EQ(fight().Player1->barSize(), 1.0f);
  slapAt(0.0f);
  canvas().offAllUI();  // the bout is over (the panel gone): a late reward heals nothing
  fight().onReceiveHealSuccess();
  EXPECT_EQ(common::health_when_fight, 1800);
}

// ---------------------------------------------------------------- bosses

TEST_F(Bout, ABossGivesThreeSlapsThenOffersAFourth) {
  // Three centre slaps take about 600 of 1000000, so the boss outlasts them and the offer of a
  // fourth is reached.
  startSlap(5, 1000000, 0);
  EXPECT_TRUE(fight().isPinata);
  ASSERT_NE(fight().bossPinata, nullptr);
  for (int slap = 1; slap <= 3; ++slap) {
    ASSERT_TRUE(until([&] { return myTurn(); }, 10.0f)) << "slap " << slap;
    slapAt(0.0f);
    ASSERT_TRUE(until([&] { return fight().CountTurnPinata == slap; }, 10.0f));
  }
  ASSERT_TRUE(until([&] { return fight().MoreTurnSlap->node().activeSelf(); }, 10.0f));
  EXPECT_EQ(common::health_when_fight, 1000);  // the boss never slapped
  EXPECT_FALSE(fight().MoreTurnSlap->nothanks->activeSelf());
  seconds(3.1f);
  EXPECT_TRUE(fight().MoreTurnSlap->nothanks->activeSelf());
  // the video: one more slap, then the lose panel
  fight().onMoreTurnSucess();
  // The reward reported twice still grants one slap: the lose panel follows the next one instead
  // of another turn.
  fight().onMoreTurnSucess();
  ASSERT_TRUE(myTurn());
  slapAt(0.0f);
  ASSERT_TRUE(until([&] { return loseShown(); }, 15.0f));
  EXPECT_EQ(common::save_enemy_slap, 5);
}

TEST_F(Bout, DecliningTheFourthSlapLosesAfterThreeSeconds) {
  startSlap(10, 1000000, 0);
  for (int slap = 1; slap <= 3; ++slap) {
    ASSERT_TRUE(until([&] { return myTurn(); }, 10.0f));
    slapAt(0.0f);
  }
  ASSERT_TRUE(until([&] { return fight().MoreTurnSlap->node().activeSelf(); }, 15.0f));
  fight().MoreTurnSlap->onTouchNoThanks();
  // The two waits bracket the delay: after 2.8 seconds nothing shows yet, after 3.2 the panel must
  // be up.
  seconds(2.8f);
  EXPECT_FALSE(loseShown());
  seconds(0.4f);
  EXPECT_TRUE(loseShown());
  EXPECT_EQ(common::save_enemy_slap, 10);
}

TEST_F(Bout, ABossWinAtLevelFiveAdvancesByExactlyOne) {
  for (int shape = 0; shape < 4; ++shape) {
    // The levels are 5, 10, 15 and 20, one boss each. startSlap() sets the level directly, so the
    // loop jumps from 6 to 10 without playing the bouts between.
    const int level = 5 * (shape + 1);
    startSlap(level, 150, 0, 5500);
    slapAt(0.0f);
    ASSERT_TRUE(until([&] { return winShown(); }, 25.0f)) << level;
    seconds(3.0f);  // every road to the win has had its time
    // A second road to the win that also stepped the ladder would leave level + 2 here, for
    // example 7 after the boss of level 5.
    EXPECT_EQ(common::save_enemy_slap, level + 1);
    EXPECT_EQ(stored(common::Save_Enemy_Slap), level + 1);
    EXPECT_TRUE(fight().bossPinata->broken);
    fight().touchContinous();
    frames(2);
  }
}

}  // namespace
}  // namespace fights::test
